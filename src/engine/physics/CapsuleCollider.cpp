/*
 * Fills a capsule shape from the current fields whenever GetShape is called; the shape's size
 * keeps its default, being meant for boxes.
 */
#include "engine/physics/CapsuleCollider.h"

namespace eng {

ColliderShape CapsuleCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ENG_REFLECT(CapsuleCollider, eng::Collider) {
    ENG_FIELD(center);
    ENG_FIELD(radius);
    ENG_FIELD(height);
    ENG_FIELD(direction);
}

} // namespace eng
