/*
 * Fall starts three tweens on the object's own transform: a scale, a short turn that leads into
 * the tumble, and the move. The end of the move kills whatever still runs on the transform, and
 * the kill of the move calls Settle for the final rotation and shake.
 */
#include "game/mechanics/spawners/RandomFallAtPosition.h"

#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float FlySeconds = 0.5f;
constexpr float TurnSeconds = 0.1f;
} // namespace

void RandomFallAtPosition::Fall() {
    eng::Transform* t = GetTransform();
    const eng::Transform* target = _targetTransform.Get();
    // Without a target the object's own pose serves as the goal: it stays where it is but still
    // scales, tumbles and settles.
    const eng::Vector3 position = target ? target->GetLocalPosition() : t->GetLocalPosition();
    const eng::Quaternion rotation = target ? target->GetLocalRotation() : t->GetLocalRotation();
    eng::Tweens::Scale(t, eng::Vector3(1, 1, 1), FlySeconds);
    eng::Tweens::LocalRotateQuaternion(t, rotation, TurnSeconds)
        .SetEase(eng::Ease::OutBounce)
        .OnComplete(eng::WeakCallback(this, [](RandomFallAtPosition& self) {
            // The tumble on the way.
            eng::Tweens::ShakeRotation(self.GetTransform(), 0.35f, 180.0f, 1, 180.0f, false)
                .SetEase(eng::Ease::OutBounce);
        }));
    eng::Tweens::LocalMove(t, position, FlySeconds)
        .OnComplete([t] { eng::Tweens::Kill(t); }) // arrived: the tumble stops where it is
        .OnKill(eng::WeakCallback(this, &RandomFallAtPosition::Settle));
}

void RandomFallAtPosition::Settle() {
    eng::Transform* t = GetTransform();
    // The tumble is cut off at whatever angle it has reached, so the target's rotation is set
    // outright before the last shake starts from it.
    if (const eng::Transform* target = _targetTransform.Get())
        t->SetLocalRotation(target->GetLocalRotation());
    eng::Tweens::ShakeRotation(t, 0.5f, 5.0f, 10, 1.0f, false);
}

void RandomFallAtPosition::KillAnim() { eng::Tweens::Kill(GetTransform(), true); }

ENG_REFLECT(RandomFallAtPosition, eng::Component) {
    ENG_FIELD(_targetTransform);
    ENG_METHOD(Fall);
    ENG_METHOD(KillAnim);
}

} // namespace game
