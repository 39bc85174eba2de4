#pragma once
// A convex mesh collider: the convex hull of `vertices` (object space). A
// concave mesh collides as its hull.

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
    ENG_TYPE(MeshCollider)
public:
    std::vector<Vector3> vertices;

    ColliderShape GetShape() const override;
};

} // namespace eng
