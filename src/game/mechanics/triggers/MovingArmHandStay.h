#pragma once
// MovingArmHandStay: a lever that moves while the hand holds it and moves
// back when the hand lets go. While a move runs the trigger is force-blocked.
// A release within 0.05 s of arriving cancels the move where it stands.
// Moving back turns to the negated target angles, not to the start angles.

#include "engine/data/Reflection.h"
#include "game/mechanics/triggers/MovingArmBase.h"

namespace game {

class MovingArmHandStay : public MovingArmBase {
    ENG_TYPE(MovingArmHandStay)
public:
    // A release sooner than this after the connection moves nothing back (game seconds).
    static constexpr float MinHoldSeconds = 0.05f;

    // Lifecycle
    void Start() override;

    // Operations
    // Moves back (or, right after the connection, only stops the move).
    void ReturnPlatform();

private:
    void MovePlatform();
    // Runs a move with the trigger blocked until it ends or is killed.
    void BlockedMove(const eng::Vector3& position, const eng::Vector3& rotation);

    float _handConnectTime = 0.0f;
};

} // namespace game
