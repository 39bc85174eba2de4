#pragma once
// RigidbodyForce: launches its own body on demand: the body turns dynamic,
// gets an impulse and an equal torque impulse, and its collider is switched
// on. The plain form pushes along the world forward axis x velocity; the
// form with a target uses the target's world position x velocity as the
// vector (a position used as a direction, as the rooms were tuned with).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class RigidbodyForce : public eng::Component {
    ENG_TYPE(RigidbodyForce)
public:
    // Designer data
    float velocity = 10.0f;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void AddForce();
    // With no target: as AddForce().
    void AddForce(eng::Transform* target);

private:
    void Launch(const eng::Vector3& impulse);

    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::Collider> _collider;
};

} // namespace game
