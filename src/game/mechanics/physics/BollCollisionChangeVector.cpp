/*
 * Redirects bodies on trigger entry: the collider's layer is checked first, then the body's
 * velocity is replaced, so nothing of its incoming motion remains.
 */
#include "game/mechanics/physics/BollCollisionChangeVector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

std::vector<eng::DataIssue> BollCollisionChangeVector::CheckData() const {
    if (!target) return {{"target", "set it to the point the bumper sends balls towards"}};
    return {};
}

void BollCollisionChangeVector::OnTriggerEnter(eng::Collider* other) {
    // Layer 3 tests the bit 1 << 3 = 8, so a mask of 8 admits it and a mask of 0 admits no layer.
    if (!other || !(targetLayer & (1 << other->GetLayer()))) return; // another layer
    eng::Rigidbody* body = other->GetAttachedRigidbody();
    eng::Transform* goal = target.Get();
    if (!body || !goal) return;
    body->SetVelocity((goal->GetPosition() - GetTransform()->GetPosition()) * force);
}

ENG_REFLECT(BollCollisionChangeVector, eng::Component) {
    ENG_FIELD(force);
    ENG_FIELD(target);
    ENG_FIELD(targetLayer);
}

} // namespace game
