#pragma once
// Ball: a pooled ball whose body rests (kinematic) while it is put away and
// rolls again when the pool hands it out.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/pool/Poolable.h"

namespace eng {
class Rigidbody;
}

namespace game {

class Ball : public eng::Component, public eng::Poolable {
    ENG_TYPE(Ball)
public:
    // Designer data
    eng::Ref<eng::Rigidbody> rb;

    // Pool
    void OnSpawned() override;
    void OnDespawned() override;
};

} // namespace game
