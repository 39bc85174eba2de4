/*
 * Fills a box shape from the current center and size whenever GetShape is called.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

ColliderShape BoxCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ENG_REFLECT(BoxCollider, eng::Collider) {
    ENG_FIELD(center);
    ENG_FIELD(size);
}

} // namespace eng
