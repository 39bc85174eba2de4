#pragma once
// ConsentAutoplay (--autoplay): taps the GDPR window's accept button once the
// window shows, a moment later, as a player would; so an autoplayed first
// start in a GDPR country goes on into the level. Other consent windows are
// left alone.

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {
class Component;
class World;
} // namespace eng

namespace game {

class GDPRWindowController;

class ConsentAutoplay : public eng::WorldModule {
public:
    // Seconds between the window showing and the tap.
    static constexpr double TapDelaySeconds = 0.3;

    explicit ConsentAutoplay(eng::World& world);

    void OnComponentAdded(eng::Component* component) override;
    void OnInput() override;

private:
    eng::World& _world;
    eng::Ref<GDPRWindowController> _window;
    double _shownAt = -1; // unscaled time the window was first seen shown, or -1
    bool _tapped = false;
};

} // namespace game
