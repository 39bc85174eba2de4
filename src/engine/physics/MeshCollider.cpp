/*
 * Presents the component's vertices to the simulation as a convex hull.
 */
#include "engine/physics/MeshCollider.h"

namespace eng {

ColliderShape MeshCollider::GetShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    // Borrowed, not copied: the returned shape must not outlive this collider.
    s.points = &vertices;
    return s;
}

ENG_REFLECT(MeshCollider, eng::Collider) { ENG_FIELD(vertices); }

} // namespace eng
