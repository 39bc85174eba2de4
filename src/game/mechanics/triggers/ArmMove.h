#pragma once
// The move every moving arm makes: its local position and/or local Euler
// angles tweened together, the shortest way, over one duration.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Transform;
}

namespace game {

struct ArmPose {
    bool movePosition = false;
    eng::Vector3 position{0, 0, 0};
    bool moveRotation = false;
    eng::Vector3 rotation{0, 0, 0};
};

// A new sequence moving `arm` to `pose` in `seconds` (the tweens keep the library's default ease).
eng::Sequence MakeArmMove(eng::Transform* arm, const ArmPose& pose, float seconds);

} // namespace game
