#pragma once
// Collider: a shape on an object. It moves with the nearest enabled Rigidbody
// on its object or a parent (its attached body); without one it is static.
// Shapes follow the transform's position, rotation and scale.
//
// Contacts (in phase 2, after the simulation): OnTriggerEnter/Stay/Exit when
// either collider is a trigger, OnCollisionEnter/Stay/Exit otherwise; sent to
// every enabled component of both colliders' objects, and of the attached
// body's object when it is another. Per step: exits, then enters, then stays;
// stay every fixed step while touching, also while the bodies sleep. Pairs
// need a body on one side; solid pairs need a non-kinematic body. Disabling
// or destroying a collider, or deactivating its object, ends its contacts
// without exits.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace eng {

namespace physics_detail {
struct ColliderState;
class Simulation;
} // namespace physics_detail

class Rigidbody;

// A collider's shape in its own space, before the transform's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};                        // box
    float radius = 0.5f;                          // sphere, capsule
    float height = 2.0f;                          // capsule, end to end
    int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vector3>* points = nullptr; // convex hull
};

class Collider : public Component {
    ENG_TYPE(Collider)
public:
    bool isTrigger = false; // reports overlaps, pushes nothing
    float friction = 0.6f;
    float bounciness = 0.0f; // 0 no bounce, 1 keeps all speed

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Membership
    // The body this collider moves with, or none for a static collider.
    Rigidbody* GetAttachedRigidbody() const;
    bool IsTrigger() const { return isTrigger; }
    int GetLayer() const;

    // The shape to build; read before every fixed step and query.
    virtual ColliderShape GetShape() const = 0;

private:
    friend class physics_detail::Simulation;
    physics_detail::ColliderState* _state = nullptr;
};

} // namespace eng
