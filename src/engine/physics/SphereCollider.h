#pragma once
// A sphere collider of `radius` around `center`; scaled by the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
    ENG_TYPE(SphereCollider)
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape GetShape() const override;
};

} // namespace eng
