#pragma once
// MovingArm: a lever that moves once when the hand lets go of it. The hand
// rides along (busy, deaf to the controls), then goes home and the trigger
// completes. ReturnPlatform moves it back to where it stood when play began.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/level/MechTrigger.h"

namespace game {

class MovingArm : public MechTrigger {
    ENG_TYPE(MovingArm)
public:
    enum class MovingType : int32_t { Position = 0, Rotation = 1, Both = 2 };

    // Designer data
    MovingType type = MovingType::Position;
    eng::Vector3 targetPosition{0, 0, 0}; // local
    eng::Vector3 targetRotation{0, 0, 0}; // local Euler angles
    float processTime = 0.0f;             // seconds per move

    // Lifecycle
    void Start() override;

    // Operations
    // Moves to the target pose carrying the attached hand; then the hand goes home and the trigger completes.
    void MovePlatform();
    // Sends the attached hand home and moves back to the start pose.
    void ReturnPlatform();

private:
    void MoveComplete();

    eng::Vector3 _startPosition{0, 0, 0};
    eng::Vector3 _startRotation{0, 0, 0};
    eng::Sequence _targetSequence;
};

} // namespace game
