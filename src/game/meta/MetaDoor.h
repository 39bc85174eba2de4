#pragma once
// MetaDoor: a door of a hub room. When its room is shown (bought now, or on
// an earlier visit: then again at every hub start) it plays its tween
// animation and, 0.45 s later, lets its bodies fall free, switches its
// colliders on and plays its opening sound.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace eng {
class Collider;
class Rigidbody;
class TweenAnimation;
} // namespace eng

namespace game {

class OpeningZone;

class MetaDoor : public eng::Component {
    ENG_TYPE(MetaDoor)
public:
    static constexpr float ReleaseDelay = 0.45f;

    // Designer data
    eng::Ref<OpeningZone> openingZone;
    eng::Ref<eng::TweenAnimation> dOTweenAnimation;
    std::vector<eng::Ref<eng::Rigidbody>> bodies;
    std::vector<eng::Ref<eng::Collider>> colliders;
    std::string openDoorSound;
    std::string variationName = "open";

    // Lifecycle
    void OnEnable() override;
    void OnDisable() override;
    std::vector<eng::DataIssue> CheckData() const override;

private:
    void OnZoneOpened();
    eng::Routine OpenRoutine();

    eng::Ref<OpeningZone> _subscribedTo;
    eng::Event<>::Token _token = 0;
};

} // namespace game
