#pragma once
// FixedJoint: holds its object's Rigidbody to `connectedBody` (or, with none,
// to its place in the world) in the pose they had when the joint was made.
// Made at the next fixed step after it is enabled or its fields change;
// disabling or destroying the component breaks it. The two bodies do not
// collide with each other unless `enableCollision` is set.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {

namespace physics_detail {
struct JointState;
class Simulation;
} // namespace physics_detail

class Rigidbody;

class FixedJoint : public Component {
    ENG_TYPE(FixedJoint)
public:
    Ref<Rigidbody> connectedBody;
    bool enableCollision = false;

    ~FixedJoint() override;
    void OnEnable() override;
    void OnDisable() override;

    // Connecting (wired method)
    void SetConnectedBody(Rigidbody* body);
    // True once the joint holds (after the fixed step that made it).
    bool IsHolding() const;

private:
    friend class physics_detail::Simulation;
    physics_detail::JointState* _state = nullptr;
};

} // namespace eng
