/*
 * Supplies the vector, scalar and quaternion helpers on top of glm. Angles are in degrees, except
 * that the vector RotateTowards takes its step in radians. Inputs without a usable direction, such
 * as zero vectors, get a fixed fallback instead of a division by zero. The quaternion functions
 * build on the vector and scalar ones, and Euler and ToEuler must keep the same axis order to undo
 * each other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace Vec3 {
Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    // Short vectors become exactly zero, which the Quat functions compare against to detect a
    // missing direction.
    return len > 1e-5f ? v / len : zero;
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // Returning the target itself avoids overshoot and rounding drift; the zero test also prevents
    // a division by zero when maxDelta is negative.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < Mathf::Epsilon) return v;
    // Dividing by the squared length lets the normal have any length: v (1,2,0) with normal
    // (0,2,0) loses (0,2,0) and leaves (1,0,0).
    return v - normal * (glm::dot(v, normal) / sq);
}
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    const float from = glm::length(current), to = glm::length(target);
    // A near-zero vector has no direction to turn, so it moves in a straight line instead.
    if (from < 1e-6f || to < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 a = current / from, b = target / to;
    // Length and direction change separately, each with its own limit.
    const float length = Mathf::MoveTowards(from, to, maxMagnitudeDelta);
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadiansDelta) return b * length;
    Vector3 axis = glm::cross(a, b);
    // Opposite directions: any axis across them will do.
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a, std::fabs(a.y) < 0.99f ? up : right);
    return (glm::angleAxis(maxRadiansDelta, glm::normalize(axis)) * a) * length;
}
} // namespace Vec3

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
bool Approximately(float a, float b) {
    // The tolerance grows with the values but never drops below 1e-6: near 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. Rounding may land
    // just outside the range, hence the clamp.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t 5 and length 3, the repeat over 6 keeps 5, and 3 - |5 - 3| gives 1, on the way back
    // down.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Leaves the shorter turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is
    // -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(float v) { return int(std::nearbyint(v)); }
} // namespace Mathf

namespace Quat {
namespace {
// Snaps an angle that lies within a hair of a quarter turn onto it, and
// wraps into [0, 360).
float CleanAngle(float deg) {
    float q = std::round(deg / 90.0f) * 90.0f;
    // Snapping comes before wrapping, so -0.0005 becomes 0 rather than 359.9995.
    if (std::fabs(deg - q) < 1e-3f) deg = q;
    deg = std::fmod(deg, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    // Negative zero compares equal to zero, so this also drops its sign.
    return deg == -0.0f ? 0.0f : deg;
}
} // namespace

Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vec3::right);
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vec3::up);
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vec3::forward);
    // The rightmost factor acts first: z, then x, then y, about fixed axes. ToEuler's matrix
    // elements rely on this order.
    return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q); // m[col][row]
    // R = Ry * Rx * Rz; element (row 1, col 2) is -sin(x).
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) > 0.9999995f) {
        // Gimbal lock: fold z into y.
        x = sx > 0 ? 90.0f : -90.0f;
        z = 0.0f;
        // With x at a quarter turn, y and z turn about the same line, so only their combination is
        // recoverable: (90, 50, 20) comes back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]) * Mathf::Rad2Deg;
    } else {
        x = std::asin(sx) * Mathf::Rad2Deg;
        // Both arguments carry the factor cos(x), which is positive here and cancels; the same
        // holds for z.
        y = std::atan2(m[2][0], m[2][2]) * Mathf::Rad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * Mathf::Rad2Deg;
    }
    // Results lie in 0 to 360, so an x of -10 is returned as 350.
    return {CleanAngle(x), CleanAngle(y), CleanAngle(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::zero) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Vec3::Normalized(forwardIn);
    if (f == Vec3::zero) return identity;
    Vector3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: any perpendicular right will do.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3::up : Vec3::right, f);
    }
    r = glm::normalize(r);
    // Up is rebuilt from the other two axes to keep the matrix orthogonal; upIn only settles the
    // roll.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (a == Vec3::zero || b == Vec3::zero) return identity;
    float d = glm::dot(a, b);
    if (d > 0.999999f) return identity;
    // For opposite directions the formula below shrinks to zero, so a half turn about a
    // perpendicular axis is used.
    if (d < -0.999999f) {
        Vector3 axis = glm::cross(Vec3::right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    Vector3 c = glm::cross(a, b);
    // 1 + cos and sin of the angle are in the ratio of cos and sin of its half, so normalising
    // yields the rotation without trigonometry. At 90 degrees, w is 1 / sqrt(2), the cosine of 45.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, which makes RotateTowards
    // finish exactly on its target.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    if (glm::dot(a, b) < 0.0f) b = -b; // the short way round
    return glm::normalize(glm::slerp(a, b, t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the whole turn: 30 of 90 degrees is t = 1/3, and the cap at 1
    // prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }
} // namespace Quat

} // namespace eng
