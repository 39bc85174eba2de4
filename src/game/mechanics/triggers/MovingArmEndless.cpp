#include "game/mechanics/triggers/MovingArmEndless.h"

#include "engine/core/Transform.h"
#include "game/mechanics/triggers/ArmMove.h"
#include "game/player/Hand.h"

namespace game {

void MovingArmEndless::Start() {
    _startPosition = GetTransform()->GetLocalPosition();
    _startRotation = GetTransform()->GetLocalEulerAngles();
    ListenOnReturn(&MovingArmEndless::MovePlatform);
}

void MovingArmEndless::MovePlatform() {
    Hand* hand = ConnectedHand();
    if (hand) hand->isBusy = true;
    _targetSequence.Kill();
    Move(targetPosition, targetRotation);
    if (hand) relatedActionOnTarget.Invoke();
    eng::Ref<MovingArmEndless> self = this;
    _targetSequence.OnComplete([self] {
        if (!self) return;
        self->ListenOnReturn(&MovingArmEndless::ReturnPlatform);
        if (self->ConnectedHand()) self->ReturnHand();
        self->TriggerRefresh();
        self->OnGoTargetPos.Invoke();
    });
}

void MovingArmEndless::ReturnPlatform() {
    _targetSequence.Kill();
    Hand* hand = ConnectedHand();
    if (hand) hand->isBusy = true;
    Move(_startPosition, _startRotation);
    if (hand) relatedActionOnStart.Invoke();
    eng::Ref<MovingArmEndless> self = this;
    _targetSequence.OnComplete([self] {
        if (!self) return;
        self->ListenOnReturn(&MovingArmEndless::MovePlatform);
        self->TriggerRefresh();
        if (self->ConnectedHand()) self->ReturnHand();
        self->OnGoStartPos.Invoke();
    });
}

void MovingArmEndless::RemoveListenersRelatedAction() {
    relatedActionOnTarget.RemoveAllListeners();
    relatedActionOnStart.RemoveAllListeners();
}

void MovingArmEndless::ListenOnReturn(void (MovingArmEndless::*step)()) {
    OnHandReturn.RemoveAllListeners();
    eng::Ref<MovingArmEndless> self = this;
    OnHandReturn.AddListener([self, step] {
        if (self) (self.Get()->*step)();
    });
}

void MovingArmEndless::Move(const eng::Vector3& position, const eng::Vector3& rotation) {
    const bool movePosition = type != MovingType::Rotation, moveRotation = type != MovingType::Position;
    _targetSequence =
        MakeArmMove(GetTransform(), {movePosition, position, moveRotation, rotation}, processTime);
}

ENG_REFLECT(MovingArmEndless, MechTrigger) {
    ENG_FIELD(type);
    ENG_FIELD(targetPosition);
    ENG_FIELD(targetRotation);
    ENG_FIELD(processTime);
    ENG_FIELD(OnGoStartPos);
    ENG_FIELD(OnGoTargetPos);
    ENG_FIELD(relatedActionOnTarget);
    ENG_FIELD(relatedActionOnStart);
    ENG_METHOD(MovePlatform);
    ENG_METHOD(ReturnPlatform);
    ENG_METHOD(RemoveListenersRelatedAction);
}

} // namespace game
