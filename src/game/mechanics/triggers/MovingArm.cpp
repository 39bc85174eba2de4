#include "game/mechanics/triggers/MovingArm.h"

#include "engine/core/Transform.h"
#include "game/mechanics/triggers/ArmMove.h"
#include "game/player/Hand.h"

namespace game {

void MovingArm::Start() {
    _startPosition = GetTransform()->GetLocalPosition();
    _startRotation = GetTransform()->GetLocalEulerAngles();
    eng::Ref<MovingArm> self = this;
    OnHandReturn.AddListener([self] {
        if (self) self->MovePlatform();
    });
}

void MovingArm::MovePlatform() {
    if (Hand* hand = ConnectedHand()) hand->isBusy = true;
    _targetSequence.Kill();
    const bool position = type != MovingType::Rotation, rotation = type != MovingType::Position;
    _targetSequence =
        MakeArmMove(GetTransform(), {position, targetPosition, rotation, targetRotation}, processTime);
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
    _targetSequence.Kill();
    const bool position = type != MovingType::Rotation, rotation = type != MovingType::Position;
    _targetSequence =
        MakeArmMove(GetTransform(), {position, _startPosition, rotation, _startRotation}, processTime);
}

void MovingArm::MoveComplete() {
    if (Hand* hand = ConnectedHand()) hand->isBusy = false;
    ReturnHand();
    TriggerComplete(true);
}

ENG_REFLECT(MovingArm, MechTrigger) {
    ENG_FIELD(type);
    ENG_FIELD(targetPosition);
    ENG_FIELD(targetRotation);
    ENG_FIELD(processTime);
    ENG_METHOD(MovePlatform);
    ENG_METHOD(ReturnPlatform);
}

} // namespace game
