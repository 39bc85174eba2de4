/*
 * Turns calls on the component into operations on its Bullet body, reached through _state. When
 * _state is null, velocities read zero, velocity and force calls do nothing, and reading or
 * setting the pose falls back to the Transform. SetPosition and SetRotation teleport at once,
 * while MovePosition and MoveRotation only record a target for a later step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld_internal.h"

namespace eng {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

Rigidbody::~Rigidbody() {
    if (_state) _state->sim->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetGameObject()->GetWorld())->Sim().AddBody(this); }

void Rigidbody::OnDisable() {
    if (_state) _state->sim->RemoveBody(this);
}

// ---- velocity ------------------------------------------------------------------------

Vector3 Rigidbody::GetVelocity() const {
    return _state ? ToVec(_state->body->getLinearVelocity()) : Vec3::zero;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!_state) return;
    // Brings the applied settings up to date before _state->kinematic is tested; otherwise an
    // isKinematic change made since the last sync would be judged by the old value.
    _state->sim->ApplySettings(*_state);
    if (_state->kinematic) return;
    _state->body->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    _state->body->activate(true);
}

Vector3 Rigidbody::GetAngularVelocity() const {
    return _state ? ToVec(_state->body->getAngularVelocity()) : Vec3::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!_state) return;
    _state->sim->ApplySettings(*_state);
    if (_state->kinematic || _state->freezeRotation) return;
    _state->body->setAngularVelocity(ToBt(radiansPerSecond));
    _state->body->activate(true);
}

// ---- forces --------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!_state) return;
    _state->sim->ApplySettings(*_state);
    if (_state->kinematic) return;
    btRigidBody& body = *_state->body;
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides force by mass, so multiplying first cancels the mass out: 3 on a body of
        // mass 2 goes in as force 6 and accelerates it by 3.
        body.applyCentralForce(ToBt(force * _state->mass));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        // Added straight to the velocity, whatever the mass. The linear factor scales each axis,
        // so an axis with factor 0 gains nothing.
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!_state) return;
    _state->sim->ApplySettings(*_state);
    if (_state->kinematic) return;
    btRigidBody& body = *_state->body;
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(ToBt(torque));
        break;
    case ForceMode::Acceleration:
        // Summed up for the next step instead of applied here: turning an angular acceleration
        // into torque takes the inertia, not just the mass.
        _state->angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

// ---- pose -------------------------------------------------------------------------------------

Vector3 Rigidbody::GetPosition() const {
    if (!_state) return GetTransform()->GetPosition();
    // This is Bullet's pose, which can differ from the Transform until the two are next synced.
    return ToVec(_state->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::GetRotation() const {
    if (!_state) return GetTransform()->GetRotation();
    return ToQuat(_state->body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (!_state) {
        GetTransform()->SetPosition(position);
        return;
    }
    _state->sim->ApplySettings(*_state);
    // Teleport takes a whole pose, so the current rotation is passed along to keep it; true has
    // the Transform written as well.
    _state->sim->Teleport(*_state, position, GetRotation(), true);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (!_state) {
        GetTransform()->SetRotation(rotation);
        return;
    }
    _state->sim->ApplySettings(*_state);
    _state->sim->Teleport(*_state, GetPosition(), rotation, true);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!_state) return;
    // A second call before the step replaces the first target. Position and turn have separate
    // flags, so either can be requested alone.
    _state->hasMove = true;
    _state->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!_state) return;
    _state->hasTurn = true;
    _state->moveRotation = rotation;
}

// ---- sleeping ------------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const { return _state && _state->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (_state) _state->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!_state || _state->kinematic) return;
    // Both velocities are cleared so that the body does not resume its old motion when it is
    // woken.
    _state->body->setLinearVelocity(btVector3(0, 0, 0));
    _state->body->setAngularVelocity(btVector3(0, 0, 0));
    _state->body->setActivationState(ISLAND_SLEEPING);
}

ENG_REFLECT(Rigidbody, eng::Component) {
    ENG_FIELD(mass);
    ENG_FIELD(drag);
    ENG_FIELD(angularDrag);
    ENG_FIELD(useGravity);
    ENG_FIELD(isKinematic);
    ENG_FIELD(freezeRotation);
    ENG_METHOD(SetKinematic);
    ENG_METHOD(SetUseGravity);
    ENG_METHOD(WakeUp);
}

} // namespace eng
