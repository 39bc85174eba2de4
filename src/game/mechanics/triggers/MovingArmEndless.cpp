/*
 * Swings an arm between two poses by swapping the step that listens to OnHandReturn. When a move
 * ends, its callback installs the opposite step, then sends the hand home, puts the trigger back
 * into play and reports the pose reached.
 */
#include "game/mechanics/triggers/MovingArmEndless.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "game/player/Hand.h"

namespace game {

void MovingArmEndless::Start() {
    RememberStartPose();
    ListenOnReturn(&MovingArmEndless::MovePlatform);
}

void MovingArmEndless::MovePlatform() {
    Hand* hand = ConnectedHand();
    if (hand) hand->isBusy = true;
    MoveTo(targetPosition, targetRotation);
    // A call with no hand attached still moves the arm and swaps the step at the end; only this
    // event is skipped.
    if (hand) relatedActionOnTarget.Invoke();
    _targetSequence.OnComplete(eng::WeakCallback(this, [](MovingArmEndless& self) {
        self.ListenOnReturn(&MovingArmEndless::ReturnPlatform);
        if (self.ConnectedHand()) self.ReturnHand();
        self.TriggerRefresh();
        self.OnGoTargetPos.Invoke();
    }));
}

void MovingArmEndless::ReturnPlatform() {
    Hand* hand = ConnectedHand();
    if (hand) hand->isBusy = true;
    MoveTo(_startPosition, _startRotation);
    if (hand) relatedActionOnStart.Invoke();
    _targetSequence.OnComplete(eng::WeakCallback(this, [](MovingArmEndless& self) {
        self.ListenOnReturn(&MovingArmEndless::MovePlatform);
        self.TriggerRefresh();
        if (self.ConnectedHand()) self.ReturnHand();
        self.OnGoStartPos.Invoke();
    }));
}

void MovingArmEndless::RemoveListenersRelatedAction() {
    relatedActionOnTarget.RemoveAllListeners();
    relatedActionOnStart.RemoveAllListeners();
}

void MovingArmEndless::ListenOnReturn(void (MovingArmEndless::*step)()) {
    // Removes the previous step first. With both steps listening, one release would start two
    // moves, and the second MoveTo would kill the first. Other run-time listeners of OnHandReturn
    // are dropped as well.
    OnHandReturn.RemoveAllListeners();
    OnHandReturn.AddListener(eng::WeakCallback(this, step));
}

ENG_REFLECT(MovingArmEndless, MovingArmBase) {
    ENG_FIELD(OnGoStartPos);
    ENG_FIELD(OnGoTargetPos);
    ENG_FIELD(relatedActionOnTarget);
    ENG_FIELD(relatedActionOnStart);
    ENG_METHOD(MovePlatform);
    ENG_METHOD(ReturnPlatform);
    ENG_METHOD(RemoveListenersRelatedAction);
}

} // namespace game
