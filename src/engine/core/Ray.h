#pragma once
// A half-line from an origin along a direction (camera picking, ray casts).

#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1}; // length one (the constructor normalises)

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_)
        , direction(Vec3::Normalized(direction_)) {}

    // The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
