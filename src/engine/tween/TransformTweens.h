#pragma once
// Tween shortcuts for transforms. Each targets the transform (killed with it;
// Tweens::Kill(transform) stops them). Shakes and punches move the local
// position, rotation or scale about where it stands when they start and end
// exactly there.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Transform;
}

namespace eng::Tweens {

// Position (world or local; whole vector or one axis)
Tween Move(Transform* t, const Vector3& to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween MoveZ(Transform* t, float to, float duration);
Tween LocalMove(Transform* t, const Vector3& to, float duration);
Tween LocalMoveX(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween LocalMoveZ(Transform* t, float to, float duration);

// Rotation to Euler angles (degrees) or a quaternion
Tween Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween LocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);

// Local scale
Tween Scale(Transform* t, const Vector3& to, float duration);
Tween Scale(Transform* t, float to, float duration);
Tween ScaleX(Transform* t, float to, float duration);
Tween ScaleY(Transform* t, float to, float duration);
Tween ScaleZ(Transform* t, float to, float duration);

// Shakes: vibrato = oscillations per second, randomness = how far (degrees)
// each swing may turn away from straight back, fadeOut = the swings shrink to
// nothing. A vector strength shakes each axis by its own amount.
Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// Punches: a push by `punch` that springs back; elasticity 0..1 is how far
// each swing goes past the start (1 = as far as the push).
Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);

} // namespace eng::Tweens
