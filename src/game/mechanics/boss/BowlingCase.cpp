/*
 * Reuses one ball object for each throw: SpawnBall puts it back at the start point and lets a
 * tween settle it, and StartBall hands it to physics with a push. _isBall is true between the two
 * and blocks a second spawn. With a positive delay, StartBall also schedules the next SpawnBall,
 * which closes the cycle.
 */
#include "game/mechanics/boss/BowlingCase.h"

#include "engine/core/Math.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

std::vector<eng::DataIssue> BowlingCase::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_bowlingBall) issues.push_back({"_bowlingBall", "set it to the ball object"});
    if (!_rbBall) issues.push_back({"_rbBall", "set it to the ball's Rigidbody"});
    if (!_startPos) issues.push_back({"_startPos", "set it to the point where a new ball is laid"});
    return issues;
}

void BowlingCase::SpawnBall() {
    if (_isBall) return;                                 // a ball already waits in the case
    if (!_bowlingBall || !_rbBall || !_startPos) return; // named at load
    // A kinematic body is not driven by forces, so physics does not fight the settling tween.
    _rbBall->isKinematic = true;
    // Set before the event, so a listener that calls SpawnBall again returns at once.
    _isBall = true;
    OnSpawnBall.Invoke();
    eng::Transform* ball = _bowlingBall->GetTransform();
    // The effect must be placed before the ball is moved, since it uses the old position. A ball
    // that is inactive, as on a first spawn from a hidden object, leaves none.
    if (_bowlingBall->ActiveInHierarchy() && _destroyBall) {
        if (eng::GameObject* fx =
                eng::InstantiateTemplate(_destroyBall.Get(), ball->GetPosition(), eng::Quat::identity))
            GetGameObject()->GetWorld()->Destroy(fx, EffectLife);
    }
    ball->SetPosition(_startPos->GetPosition());
    _bowlingBall->SetActive(true);
    eng::Tweens::LocalMoveZ(ball, SettleZ, SettleTime).OnComplete([ball = eng::Ref<eng::Transform>(ball)] {
        if (ball) eng::Tweens::Pause(ball.Get());
    });
}

void BowlingCase::StartBall() {
    _isBall = false;
    if (_rbBall) {
        // Must come before the push, because a kinematic body ignores forces.
        _rbBall->isKinematic = false;
        _rbBall->AddForce(-GetTransform()->Forward() * ballForce, eng::ForceMode::Impulse);
    }
    OnStartBall.Invoke();
    // If a ball was laid by hand during the delay, the scheduled call finds _isBall set and does
    // nothing.
    if (autoRespawnDelay > 0.0f)
        eng::Tweens::DelayedCall(autoRespawnDelay, eng::WeakCallback(this, &BowlingCase::SpawnBall));
}

ENG_REFLECT(BowlingCase, eng::Component) {
    ENG_FIELD(OnSpawnBall);
    ENG_FIELD(OnStartBall);
    ENG_FIELD(_bowlingBall);
    ENG_FIELD(_destroyBall);
    ENG_FIELD(_rbBall);
    ENG_FIELD(_startPos);
    ENG_FIELD(ballForce);
    ENG_FIELD(autoRespawnDelay);
    ENG_METHOD(SpawnBall);
    ENG_METHOD(StartBall);
}

} // namespace game
