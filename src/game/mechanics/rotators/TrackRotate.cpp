/*
 * Rotate starts two separate tweens on one transform, with a shared length so that scale and
 * angles arrive together.
 */
#include "game/mechanics/rotators/TrackRotate.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

namespace {
constexpr float Seconds = 1.0f;
}

void TrackRotate::Rotate() {
    eng::Transform* t = GetTransform();
    eng::Tweens::Scale(t, _targetScale, Seconds);
    // The target is a set pose, not an added turn, so repeated calls do not build up.
    eng::Tweens::LocalRotate(t, _targetRotation, Seconds, eng::RotateMode::Fast);
}

ENG_REFLECT(TrackRotate, eng::Component) {
    ENG_FIELD(_targetScale);
    ENG_FIELD(_targetRotation);
    ENG_METHOD(Rotate);
}

} // namespace game
