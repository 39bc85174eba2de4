#pragma once
// RandomFallAtPosition: flies an object into its place (the target's local
// position and rotation) with a tumble, and settles it there with a small
// shake. Used by the dispenser for the objects a room needs.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {

class RandomFallAtPosition : public eng::Component {
    ENG_TYPE(RandomFallAtPosition)
public:
    // Designer data
    eng::Ref<eng::Transform> _targetTransform; // its local pose is where the object ends

    // Operations
    // Grows to full size, tumbles and flies to the target in 0.5 s.
    void Fall();
    // Ends every running tween of the object at its end value at once (the final snap still follows).
    void KillAnim();

private:
    void Settle();
};

} // namespace game
