/*
 * Slides a platform by tweening its local position, with every move going through MoveTo, which
 * halts the previous one first. The single moves name their end, while the looped ones take it
 * from _move, which NextLegToStart flips. LoopedMove chains itself from its completion callback
 * through LoopOn, either directly or by way of a coroutine. Stopping therefore has two things to
 * cancel, the tween and a waiting leg, and Halt handles both.
 */
#include "game/mechanics/movers/MovingPlatform.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

// Ends the tweens on this transform so that none goes on moving it after the component is gone.
void MovingPlatform::OnDestroy() { eng::Tweens::Kill(GetTransform()); }

void MovingPlatform::MoveToTarget() {
    if (stoper) return; // stopped until UnStoper
    OnMoveing.Invoke();
    OnMoveToRarget.Invoke();
    MoveTo(targetPos, eng::Ease::Linear).OnComplete(eng::WeakCallback(this, [](MovingPlatform& self) {
        self.ProgressComplete();
        self.OnStopMoveing.Invoke();
    }));
}

void MovingPlatform::MoveToStart() {
    if (stoper) return; // stopped until UnStoper
    OnMoveing.Invoke();
    OnMoveToStart.Invoke();
    MoveTo(startPos, eng::Ease::Linear).OnComplete(eng::WeakCallback(this, [](MovingPlatform& self) {
        self.OnStartPos.Invoke();
        self.OnStopMoveing.Invoke();
    }));
}

void MovingPlatform::LoopedMove() {
    if (stoper) return; // stopped until UnStoper
    // The direction flips at departure, not at arrival: a loop stopped halfway to the target heads
    // for the start when LoopedMove is called again.
    const bool toStart = NextLegToStart();
    (toStart ? OnMoveToStart : OnMoveToRarget).Invoke();
    OnMoveing.Invoke();
    const eng::Vector3 goal = toStart ? startPos : targetPos;
    // Measured before the move, because at arrival the distance left is no guide to how long the
    // leg took; the callback needs the figure to choose how to go on.
    const float seconds = LegSeconds(goal);
    MoveTo(goal, eng::DefaultEase)
        .OnComplete(eng::WeakCallback(this, [toStart, seconds](MovingPlatform& self) {
            (toStart ? self.OnStartPos : self.OnTargetPos).Invoke();
            self.LoopOn(seconds);
        }));
}

void MovingPlatform::LoopedMoveOne() {
    if (stoper) return; // stopped until UnStoper
    const bool toStart = NextLegToStart();
    OnMoveing.Invoke();
    MoveTo(toStart ? startPos : targetPos, eng::DefaultEase)
        .OnComplete(eng::WeakCallback(this, [toStart](MovingPlatform& self) {
            (toStart ? self.OnStartPos : self.OnTargetPos).Invoke();
            self.OnStopMoveing.Invoke();
        }));
}

void MovingPlatform::StopMove() {
    eng::AudioManager::Current().StopAllSoundsOfTransform(GetTransform());
    // Raised before Halt, so a move that a listener starts here is halted as well.
    OnStopMoveing.Invoke();
    Halt();
}

void MovingPlatform::Stoper() {
    // Set before StopMove raises its event, so a listener's call to a moving operation is already
    // refused.
    stoper = true;
    StopMove();
}

void MovingPlatform::SetStartPos(eng::Transform* pos) {
    // A null transform leaves the old position in place.
    if (pos) startPos = pos->GetLocalPosition();
}

void MovingPlatform::SetTargetPos(eng::Transform* pos) {
    if (pos) targetPos = pos->GetLocalPosition();
}

eng::Tween MovingPlatform::MoveTo(const eng::Vector3& goal, eng::Ease ease) {
    Halt();
    return eng::Tweens::LocalMove(GetTransform(), goal, LegSeconds(goal)).SetEase(ease);
}

float MovingPlatform::LegSeconds(const eng::Vector3& goal) const {
    return TravelSeconds(*GetTransform(), goal, progressSpeed);
}

float MovingPlatform::TravelSeconds(const eng::Transform& t, const eng::Vector3& goal, float secondsPerUnit) {
    // A distance of 4 at 0.5 s per unit takes 2 s; at -1 s per unit the product is -4 and the
    // result 0.
    return std::max(0.0f, eng::Vec3::Distance(t.GetLocalPosition(), goal) * secondsPerUnit);
}

bool MovingPlatform::NextLegToStart() {
    const bool toStart = _move != 0;
    // With _move at 0 this leg goes to the target and leaves 1, so the following leg goes to the
    // start.
    _move = toStart ? 0 : 1;
    return toStart;
}

void MovingPlatform::LoopOn(float legSeconds) {
    if (legSeconds > 0.0f) {
        LoopedMove();
        return;
    }
    // Ends that coincide (or a negative progressSpeed) would shuttle forever within this frame.
    _nextLeg = StartCoroutine(LoopNextFrame());
}

eng::Routine MovingPlatform::LoopNextFrame() {
    co_await eng::NextFrame();
    // Goes through the stoper test again, so a platform stopped in the meantime starts no new leg.
    LoopedMove();
}

void MovingPlatform::Halt() {
    eng::Tweens::Kill(GetTransform());
    // Killing the tween is not enough: a leg waiting for the next frame has no tween yet and would
    // set the platform moving again.
    if (_nextLeg) StopCoroutine(_nextLeg);
    _nextLeg = {};
}

ENG_REFLECT(MovingPlatform, ActionObject) {
    ENG_FIELD(startPos);
    ENG_FIELD(targetPos);
    ENG_FIELD(OnStartPos);
    ENG_FIELD(OnMoveing);
    ENG_FIELD(OnMoveToRarget);
    ENG_FIELD(OnMoveToStart);
    ENG_FIELD(OnStopMoveing);
    ENG_FIELD(OnTargetPos);
    ENG_FIELD(stoper);
    ENG_METHOD(MoveToTarget);
    ENG_METHOD(MoveToStart);
    ENG_METHOD(LoopedMove);
    ENG_METHOD(LoopedMoveOne);
    ENG_METHOD(ChangeDirection);
    ENG_METHOD(StopMove);
    ENG_METHOD(Stoper);
    ENG_METHOD(UnStoper);
    ENG_METHOD(SetStartPos);
    ENG_METHOD(SetTargetPos);
}

} // namespace game
