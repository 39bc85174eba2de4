/*
 * Start caches the body and collider; both AddForce forms then only work out a vector and leave
 * the release and the push to Launch. A launch before Start has run finds no body and does
 * nothing.
 */
#include "game/mechanics/physics/RigidbodyForce.h"

namespace game {

std::vector<eng::DataIssue> RigidbodyForce::CheckData() const {
    if (!GetComponent<eng::Rigidbody>()) return {{"", "add the Rigidbody to launch to this object"}};
    return {};
}

void RigidbodyForce::Start() {
    _rb = GetComponent<eng::Rigidbody>();
    _collider = GetComponent<eng::Collider>();
}

void RigidbodyForce::AddForce() { Launch(eng::Vec3::forward * velocity); }

void RigidbodyForce::AddForce(eng::Transform* target) {
    if (!target) {
        AddForce();
        return;
    }
    // A target at (0, 2, 3) with velocity 10 gives (0, 20, 30), wherever this object stands.
    Launch(target->GetPosition() * velocity);
}

void RigidbodyForce::Launch(const eng::Vector3& impulse) {
    eng::Rigidbody* body = _rb.Get();
    if (!body) return; // nothing to launch
    // A kinematic body does not respond to forces, so this has to precede the impulses.
    body->isKinematic = false;
    body->AddForce(impulse, eng::ForceMode::Impulse);
    body->AddTorque(impulse, eng::ForceMode::Impulse);
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(true);
}

ENG_REFLECT(RigidbodyForce, eng::Component) {
    ENG_FIELD(velocity);
    ENG_METHOD_AS("AddForce",
                  static_cast<void (RigidbodyForce::*)(eng::Transform*)>(&RigidbodyForce::AddForce));
}

} // namespace game
