/*
 * Turns a trigger contact into the completion of the touched prop, attaching the box to it on the
 * way. The pool callbacks switch the same rigid body between free and kinematic, and each use of
 * the body allows for its absence.
 */
#include "game/mechanics/props/BoxActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

void BoxActivator::Awake() { _body = GetComponent<eng::Rigidbody>(); }

void BoxActivator::OnTriggerEnter(eng::Collider* other) {
    ActionObject* target = other->GetGameObject()->GetComponent<ActionObject>();
    if (!target || !target->canComplete) return; // not a prop, or not ready to complete
    if (_body) _body->SetVelocity({0, 0, 0});
    // Attached before ProgressComplete, so whatever the completion sets off finds the box already
    // a child of the target.
    GetTransform()->SetParent(target->GetTransform(), true);
    target->ProgressComplete();
}

void BoxActivator::OnSpawned() {
    if (_body) _body->isKinematic = false;
}

void BoxActivator::OnDespawned() {
    if (_body) _body->isKinematic = true;
}

ENG_REFLECT(BoxActivator, eng::Component) {}

} // namespace game
