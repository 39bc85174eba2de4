/*
 * Ties the component to the simulation: enabling registers it there, disabling or destroying takes
 * it out, and _state is the link between the two.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld_internal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

FixedJoint::~FixedJoint() {
    if (_state) _state->sim->RemoveJoint(this);
}

void FixedJoint::OnEnable() { PhysicsWorld::Of(GetGameObject()->GetWorld())->Sim().AddJoint(this); }

void FixedJoint::OnDisable() {
    if (_state) _state->sim->RemoveJoint(this);
}

void FixedJoint::SetConnectedBody(Rigidbody* body) { connectedBody = body; }

// Being registered is not enough: a state whose constraint is not built gives false.
bool FixedJoint::IsHolding() const { return _state && _state->constraint; }

ENG_REFLECT(FixedJoint, eng::Component) {
    ENG_FIELD(connectedBody);
    ENG_FIELD(enableCollision);
    ENG_METHOD(SetConnectedBody);
}

} // namespace eng
