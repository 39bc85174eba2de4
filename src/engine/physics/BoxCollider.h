#pragma once
// A box collider: `size` along the object's axes around `center`.

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
    ENG_TYPE(BoxCollider)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    ColliderShape GetShape() const override;
};

} // namespace eng
