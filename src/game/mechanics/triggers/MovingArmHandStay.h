#pragma once
// MovingArmHandStay: a lever that moves while the hand holds it and moves
// back when the hand lets go. While a move runs the trigger is force-blocked.
// A release within 0.05 s of arriving cancels the move where it stands.
// Moving back turns to the negated target angles, not to the start angles.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/level/MechTrigger.h"

namespace game {

class MovingArmHandStay : public MechTrigger {
    ENG_TYPE(MovingArmHandStay)
public:
    enum class MovingType : int32_t { Position = 0, Rotation = 1, Both = 2 };

    // A release sooner than this after the connection moves nothing back (game seconds).
    static constexpr float MinHoldSeconds = 0.05f;

    // Designer data
    MovingType type = MovingType::Position;
    eng::Vector3 targetPosition{0, 0, 0}; // local
    eng::Vector3 targetRotation{0, 0, 0}; // local Euler angles
    float processTime = 0.0f;             // seconds per move

    // Lifecycle
    void Start() override;

    // Operations
    // Moves back (or, right after the connection, only stops the move).
    void ReturnPlatform();

private:
    void MovePlatform();
    // Runs a move with the trigger blocked until it ends or is killed.
    void BlockedMove(const eng::Vector3& position, const eng::Vector3& rotation);

    eng::Vector3 _startPosition{0, 0, 0};
    float _handConnectTime = 0.0f;
    eng::Sequence _targetSequence;
};

} // namespace game
