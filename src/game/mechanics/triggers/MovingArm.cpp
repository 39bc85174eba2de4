/*
 * Chains a lever's move to the hand's release: MovePlatform starts the tween, and its end calls
 * MoveComplete, which frees the hand before sending it home. ReturnPlatform moves back without
 * completing the trigger.
 */
#include "game/mechanics/triggers/MovingArm.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "game/player/Hand.h"

namespace game {

void MovingArm::Start() {
    RememberStartPose();
    OnHandReturn.AddListener(eng::WeakCallback(this, &MovingArm::MovePlatform));
}

void MovingArm::MovePlatform() {
    if (Hand* hand = ConnectedHand()) hand->isBusy = true;
    MoveTo(targetPosition, targetRotation);
    // Set after MoveTo, which puts a new sequence in _targetSequence; set earlier, it would belong
    // to the killed one.
    _targetSequence.OnComplete(eng::WeakCallback(this, &MovingArm::MoveComplete));
}

void MovingArm::ReturnPlatform() {
    if (Hand* hand = ConnectedHand()) {
        hand->isBusy = false;
        ReturnHand();
    }
    MoveTo(_startPosition, _startRotation);
}

void MovingArm::MoveComplete() {
    if (Hand* hand = ConnectedHand()) hand->isBusy = false;
    ReturnHand();
    TriggerComplete(true);
}

ENG_REFLECT(MovingArm, MovingArmBase) {
    ENG_METHOD(MovePlatform);
    ENG_METHOD(ReturnPlatform);
}

} // namespace game
