#pragma once
// Vector and rotation maths. Left-handed: x right, y up, z forward; angles in
// degrees. Euler angles (x, y, z) rotate about z, then x, then y (fixed axes).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Common directions
namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};

// Length-one copy, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);
// Moves current toward target by at most maxDelta.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float Distance(const Vector3& a, const Vector3& b);
// Unsigned angle in degrees between two directions.
float Angle(const Vector3& from, const Vector3& to);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t); // t clamped to [0,1]
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
// Turns current towards target by at most maxRadiansDelta and moves its length towards target's by at
// most maxMagnitudeDelta; from a zero vector it moves as MoveTowards.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);
} // namespace Vec3

// Scalar helpers
namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t); // t clamped
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// True when two floats are equal within a small relative tolerance.
bool Approximately(float a, float b);
// t wrapped into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference between two angles, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Sign(float v); // 1 for v >= 0, else -1
// Rounds half to even, as the game's analytics rounding expects.
int RoundToInt(float v);
} // namespace Mathf

// Rotations
namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};

// Rotation from Euler angles in degrees (z, then x, then y).
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Euler angles of q, each in [0, 360); quarter turns come back exact.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t); // t clamped
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
} // namespace Quat

} // namespace eng
