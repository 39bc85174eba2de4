#include "game/mechanics/triggers/MovingArm.h"

#include "engine/core/Transform.h"
#include "game/player/Hand.h"

namespace game {

void MovingArm::Start() {
    RememberStartPose();
    eng::Ref<MovingArm> self = this;
    OnHandReturn.AddListener([self] {
        if (self) self->MovePlatform();
    });
}

void MovingArm::MovePlatform() {
    if (Hand* hand = ConnectedHand()) hand->isBusy = true;
    MoveTo(targetPosition, targetRotation);
    eng::Ref<MovingArm> self = this;
    _targetSequence.OnComplete([self] {
        if (self) self->MoveComplete();
    });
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
