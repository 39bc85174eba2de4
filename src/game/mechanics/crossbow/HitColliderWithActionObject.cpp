/*
 * Passes a bolt's hit on this object to the target it stands for, then holds the bolt here if that
 * target holds bolts.
 */
#include "game/mechanics/crossbow/HitColliderWithActionObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

std::vector<eng::DataIssue> HitColliderWithActionObject::CheckData() const {
    if (actionObject) return {};
    return {{"actionObject", "set it to the crossbow target this collider stands for"}};
}

void HitColliderWithActionObject::Hit(eng::Transform* hitObj) {
    if (!actionObject) return; // stands for nothing
    if (actionObject->canComplete) actionObject->ForceComplete();
    // Sticking does not depend on canComplete: a target that cannot complete still has the bolt
    // held.
    if (!actionObject->SetKinematickOnHit || !hitObj) return; // the bolt is let fall
    // The parent is this collider, not the target, so the bolt moves with the body it struck.
    hitObj->SetParent(GetTransform());
    if (auto* body = hitObj->GetGameObject()->GetComponent<eng::Rigidbody>()) body->isKinematic = true;
}

ENG_REFLECT(HitColliderWithActionObject, eng::Component) { ENG_FIELD(actionObject); }

} // namespace game
