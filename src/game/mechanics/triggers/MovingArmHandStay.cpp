/*
 * Moves an arm out on the hand's arrival and back on its release, both times through BlockedMove.
 * The arrival time kept in _handConnectTime decides whether a release moves back or only stops.
 */
#include "game/mechanics/triggers/MovingArmHandStay.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"

namespace game {

void MovingArmHandStay::Start() {
    _startPosition = GetTransform()->GetLocalPosition();
    OnHandConnect.AddListener(eng::WeakCallback(this, &MovingArmHandStay::MovePlatform));
    OnHandReturn.AddListener(eng::WeakCallback(this, [](MovingArmHandStay& self) {
        self.ReturnHand();
        self.ReturnPlatform();
    }));
}

void MovingArmHandStay::MovePlatform() {
    _handConnectTime = eng::Time::time();
    BlockedMove(targetPosition, targetRotation);
}

void MovingArmHandStay::ReturnPlatform() {
    // A hand that connects at 10.00 s and lets go at 10.03 s only stops the arm.
    if (eng::Time::time() - _handConnectTime < MinHoldSeconds) {
        forcedBlock = false;
        _targetSequence.Kill();
        return;
    }
    BlockedMove(_startPosition, -targetRotation);
}

void MovingArmHandStay::BlockedMove(const eng::Vector3& position, const eng::Vector3& rotation) {
    MoveTo(position, rotation);
    // Set after MoveTo, because killing the previous move there runs its OnKill, which would lift
    // a block set earlier.
    forcedBlock = true;
    // OnKill runs at the end too: a finished and a cut-off move both lift the block.
    _targetSequence.OnKill(
        eng::WeakCallback(this, [](MovingArmHandStay& self) { self.forcedBlock = false; }));
}

ENG_REFLECT(MovingArmHandStay, MovingArmBase) { ENG_METHOD(ReturnPlatform); }

} // namespace game
