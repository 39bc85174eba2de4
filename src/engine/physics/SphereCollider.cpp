/*
 * Copies the sphere's center and radius, unscaled, into a shape description and exposes both
 * fields to reflection.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

ColliderShape SphereCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ENG_REFLECT(SphereCollider, eng::Collider) {
    ENG_FIELD(center);
    ENG_FIELD(radius);
}

} // namespace eng
