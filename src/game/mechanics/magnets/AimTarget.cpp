/*
 * Steers a rigidbody by adding a push towards a point to its current velocity, so repeated calls
 * accumulate.
 */
#include "game/mechanics/magnets/AimTarget.h"

namespace game {

std::vector<eng::DataIssue> AimTarget::CheckData() const {
    if (!GetComponent<eng::Rigidbody>()) return {{"", "add the Rigidbody that is steered to this object"}};
    return {};
}

void AimTarget::Start() { _rb = GetComponent<eng::Rigidbody>(); }

void AimTarget::StartAimTarget(float speed) {
    if (!_rb) Start(); // steered before its first frame
    eng::Rigidbody* body = _rb.Get();
    eng::Transform* target = _pointTarget.Get();
    if (!body || !target) return; // nothing to steer, or nowhere to
    const eng::Vector3 to = target->GetPosition() - GetTransform()->GetPosition();
    // Normalizing a zero vector would give NaN, so a body already at its point gets no push.
    const eng::Vector3 dir = glm::length(to) < 0.00001f ? eng::Vec3::zero : glm::normalize(to);
    // Velocity (0, 0, 3) with direction (1, 0, 0) and speed 1.5 becomes (1.5, 0, 3).
    body->SetVelocity(body->GetVelocity() + dir * speed);
}

ENG_REFLECT(AimTarget, eng::Component) {
    ENG_FIELD(_pointTarget);
    ENG_METHOD(SetTarget);
    ENG_METHOD(StartAimTarget);
}

} // namespace game
