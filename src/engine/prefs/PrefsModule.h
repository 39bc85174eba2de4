#pragma once
// Writes the pending changes of PlayerPrefs and PlatformSharedPrefs at most
// once per second of wall-clock time, and on shutdown. Wall clock in headless
// runs too: a run that simulates minutes in a second still writes about once
// a second, and a crash loses at most that second.

#include <functional>

#include "engine/core/WorldModule.h"

namespace eng {

class World;

class PrefsModule : public WorldModule {
public:
    // Seconds on some steady clock.
    using Clock = std::function<double()>;
    static double WallClock();

    explicit PrefsModule(World& /*world*/, Clock now = WallClock)
        : WorldModule(ModuleRank::Prefs)
        , _now(std::move(now)) {}
    // Also saves what objects changed while being destroyed after OnShutdown.
    ~PrefsModule() override;

    void OnLateTick() override;
    void OnShutdown() override;

private:
    Clock _now;
};

} // namespace eng
