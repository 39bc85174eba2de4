#pragma once
// What a contact callback is told about the other side of a collision.

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    // Points from the other collider toward this one (the way this one is pushed out).
    Vector3 normal{0, 0, 0};
    // Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Passed to OnCollisionEnter/Stay/Exit; valid only during the call.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body; none for a static collider
    // Velocity of the other body relative to this one (other minus this), before the step resolved it.
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the solver applied on this side during the step.
    Vector3 impulse{0, 0, 0};
    // Empty in OnCollisionExit.
    std::vector<ContactPoint> contacts;

    // The other collider's object.
    GameObject* GetGameObject() const;
    // The other body's transform, or the other collider's when it has no body.
    Transform* GetTransform() const;
};

} // namespace eng
