#pragma once
// A capsule collider: `height` end to end (caps included) along axis `direction` (0 x, 1 y, 2 z).

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
    ENG_TYPE(CapsuleCollider)
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape GetShape() const override;
};

} // namespace eng
