#pragma once
// The result of a ray cast against the physics scene.

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0}; // surface normal at the hit, length one
    float distance = 0.0f;   // from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, if any

    // The hit collider's body transform, or the collider's own when it has no body.
    Transform* GetTransform() const;
};

} // namespace eng
