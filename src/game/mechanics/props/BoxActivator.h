#pragma once
// BoxActivator: a box that completes the prop it lands on. When it enters
// the trigger volume of an ActionObject whose canComplete is true, the box
// stops, rides on that object and completes it; anything else is ignored.
// Taken from the object pool it falls freely; put back, it is kinematic.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/pool/Poolable.h"

namespace eng {
class Rigidbody;
}

namespace game {

class BoxActivator : public eng::Component, public eng::Poolable {
    ENG_TYPE(BoxActivator)
public:
    // Lifecycle
    // Finds its own rigid body.
    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;

    // Pool
    void OnSpawned() override;
    void OnDespawned() override;

private:
    eng::Ref<eng::Rigidbody> _body;
};

} // namespace game
