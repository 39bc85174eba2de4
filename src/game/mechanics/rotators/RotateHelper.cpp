/*
 * Rotate turns the transform directly, while the other methods hand the motion to tweens on it.
 * StoppingByInertia and TurnOnce kill the running tweens first and so replace the motion;
 * RotateAnim and RotateDeley add theirs beside whatever runs. RotateRight and RotateLeft differ
 * only in the sign they give TurnOnce.
 */
#include "game/mechanics/rotators/RotateHelper.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

void RotateHelper::Rotate() { GetTransform()->Rotate(rotateVector * eng::Time::deltaTime()); }

void RotateHelper::RotateAnim() {
    // Incremental loops begin each turn where the last one ended, and the linear ease keeps the
    // speed even across the joins, so the repeats read as one steady spin.
    eng::Tweens::LocalRotate(GetTransform(), rotateVector, duration, eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
}

void RotateHelper::StoppingByInertia() {
    eng::Transform* t = GetTransform();
    // Must come before the new tween: an endless spin from RotateAnim would otherwise run on
    // beside the coast, and a later kill would take the coast with it.
    eng::Tweens::Kill(t);
    eng::Tweens::LocalRotate(t, rotateVector / 3.0f, duration, eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::OutQuad);
}

void RotateHelper::RotateDeley(float delay) {
    // Here rotateVector is the pose to reach, not an amount to add, so repeating the call leads to
    // the same angles.
    eng::Tweens::LocalRotate(GetTransform(), rotateVector, duration, eng::RotateMode::Fast)
        .SetEase(eng::Ease::OutQuad)
        .SetDelay(delay);
}

void RotateHelper::RotateRight() { TurnOnce(rotateVector); }

void RotateHelper::RotateLeft() { TurnOnce(-rotateVector); }

void RotateHelper::TurnOnce(const eng::Vector3& turn) {
    eng::Transform* t = GetTransform();
    eng::Tweens::Kill(t);
    eng::Tweens::LocalRotate(t, turn, duration, eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::WeakCallback(this, [](RotateHelper& self) { self.OnComplete.Invoke(); }));
}

ENG_REFLECT(RotateHelper, eng::Component) {
    ENG_FIELD(OnComplete);
    ENG_FIELD(rotateVector);
    ENG_FIELD(duration);
    ENG_METHOD(Rotate);
    ENG_METHOD(RotateAnim);
    ENG_METHOD(StoppingByInertia);
    ENG_METHOD(RotateDeley);
    ENG_METHOD(RotateRight);
    ENG_METHOD(RotateLeft);
}

} // namespace game
