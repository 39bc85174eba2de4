/*
 * Three kinds of motion share rotateAxis: direct per-frame turns, looped tweens and single tweens,
 * each with a right and a left form that differ only in sign. Loop and TurnOnce kill the
 * transform's tweens before starting their own, so a new tweened motion replaces the last, and
 * StopRotate kills without a successor. The direct turns leave running tweens alone.
 */
#include "game/mechanics/rotators/RotatePlatform.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

void RotatePlatform::RotateRight() { GetTransform()->Rotate(rotateAxis * eng::Time::deltaTime()); }

void RotatePlatform::RotateLeft() { GetTransform()->Rotate(-rotateAxis * eng::Time::deltaTime()); }

void RotatePlatform::RotateLoopRight() { Loop(rotateAxis); }

void RotatePlatform::RotateLoopLeft() { Loop(-rotateAxis); }

// Normalizing keeps only the direction of rotateAxis, so its speed does not scale the turn: (0,
// 30, 0) with 90 degrees gives (0, 90, 0).
void RotatePlatform::RotaeRightPos(float degrees) { TurnOnce(eng::Vec3::Normalized(rotateAxis) * degrees); }

void RotatePlatform::RotaeLeftPos(float degrees) { TurnOnce(eng::Vec3::Normalized(rotateAxis) * -degrees); }

void RotatePlatform::StopRotate() { eng::Tweens::Kill(GetTransform()); }

void RotatePlatform::Loop(const eng::Vector3& turn) {
    eng::Transform* t = GetTransform();
    eng::Tweens::Kill(t);
    // SetRelative makes `turn` an offset from the present angles; without it, Fast would take the
    // value as the angles to reach.
    eng::Tweens::LocalRotate(t, turn, duration, eng::RotateMode::Fast)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
}

void RotatePlatform::TurnOnce(const eng::Vector3& turn) {
    eng::Transform* t = GetTransform();
    eng::Tweens::Kill(t);
    // The time is fixed, so a larger turn runs faster: with a duration of 2, 180 degrees go at 90
    // per second.
    eng::Tweens::LocalRotate(t, turn, duration, eng::RotateMode::Fast)
        .SetRelative()
        .SetEase(eng::Ease::Linear);
}

ENG_REFLECT(RotatePlatform, eng::Component) {
    ENG_FIELD(rotateAxis);
    ENG_FIELD(duration);
    ENG_METHOD(RotateRight);
    ENG_METHOD(RotateLeft);
    ENG_METHOD(RotateLoopRight);
    ENG_METHOD(RotateLoopLeft);
    ENG_METHOD(RotaeRightPos);
    ENG_METHOD(RotaeLeftPos);
    ENG_METHOD(StopRotate);
}

} // namespace game
