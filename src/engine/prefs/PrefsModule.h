#pragma once
// Writes the pending changes of PlayerPrefs and PlatformSharedPrefs at most
// once per second of real (headless: simulated) time, and on shutdown.

#include "engine/core/WorldModule.h"

namespace eng {

class World;

class PrefsModule : public WorldModule {
public:
    explicit PrefsModule(World& world)
        : WorldModule(ModuleRank::Prefs)
        , _world(world) {}
    // Also saves what objects changed while being destroyed after OnShutdown.
    ~PrefsModule() override;

    void OnLateTick() override;
    void OnShutdown() override;

private:
    World& _world;
};

} // namespace eng
