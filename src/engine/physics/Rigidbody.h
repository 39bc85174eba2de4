#pragma once
// Rigidbody: makes its object move under physics. Colliders on the object and
// on children without a body of their own form its shape.
//
// Dynamic bodies are moved by the simulation, which writes their pose to the
// transform after each fixed step; moving the transform of a dynamic body
// teleports it (velocity kept). Kinematic bodies follow their transform (also
// when a parent moves it), carrying touching bodies along, and move by
// MovePosition/MoveRotation; switching isKinematic either way stops the body.
// Designer fields may be changed at any time; the change applies at the next
// operation on the body or the next fixed step.
// Velocities are in units per second, angular velocities in radians per second.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace eng {

namespace physics_detail {
struct BodyState;
class Simulation;
} // namespace physics_detail

// How AddForce and AddTorque treat their vector.
enum class ForceMode {
    Force,         // mass-dependent, spread over the next fixed step
    Acceleration,  // mass-independent, spread over the next fixed step
    Impulse,       // mass-dependent, at once
    VelocityChange // mass-independent, at once
};

class Rigidbody : public Component {
    ENG_TYPE(Rigidbody)
public:
    float mass = 1.0f;         // kilograms; must be above 0
    float drag = 0.0f;         // linear slowing per second
    float angularDrag = 0.05f; // angular slowing per second
    bool useGravity = true;
    bool isKinematic = false;    // moved by its transform and MovePosition, not by forces
    bool freezeRotation = false; // the simulation never turns it

    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    // Settings as wired methods
    void SetKinematic(bool kinematic) { isKinematic = kinematic; }
    void SetUseGravity(bool gravity) { useGravity = gravity; }

    // Velocity (zero while the object is inactive)
    Vector3 GetVelocity() const;
    // Ignored by kinematic bodies.
    void SetVelocity(const Vector3& velocity);
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    // Forces (ignored by kinematic bodies); Impulse and VelocityChange change the velocity at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Pose
    // Where the simulation has the body (the transform's pose while inactive).
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    // Teleports the body and its transform at once (no velocity change, no sweep).
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Moves the body to the pose during the next fixed step: kinematic bodies glide there and push
    // what they meet, dynamic ones are put there keeping their velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Sleeping (a body at rest stops being simulated until something touches or moves it)
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

private:
    friend class physics_detail::Simulation;
    physics_detail::BodyState* _state = nullptr;
};

} // namespace eng
