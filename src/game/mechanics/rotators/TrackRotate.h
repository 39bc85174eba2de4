#pragma once
// TrackRotate: a one-shot turn-and-scale to set values, in 1 s.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace game {

class TrackRotate : public eng::Component {
    ENG_TYPE(TrackRotate)
public:
    // Designer data
    eng::Vector3 _targetScale{1, 1, 1};
    eng::Vector3 _targetRotation{0, 0, 0}; // local Euler angles

    // Operations
    // Scales to _targetScale and turns, the shortest way, to _targetRotation, both in 1 s.
    void Rotate();
};

} // namespace game
