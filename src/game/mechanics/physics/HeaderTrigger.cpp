/*
 * Seats one chosen object under this transform. The trigger only checks that the right object came
 * in; the seating itself is in PutIn, which can also be called directly.
 */
#include "game/mechanics/physics/HeaderTrigger.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

std::vector<eng::DataIssue> HeaderTrigger::CheckData() const {
    if (!putedObject) return {{"putedObject", "set it to the object the socket takes"}};
    return {};
}

void HeaderTrigger::OnTriggerEnter(eng::Collider* other) {
    if (other && putedObject && other->GetGameObject() == putedObject.Get()) PutIn();
}

void HeaderTrigger::PutIn() {
    eng::GameObject* go = putedObject.Get();
    if (!go) return; // nothing to seat
    eng::Transform* t = go->GetTransform();
    // Parenting comes first because the local position and rotation set next are measured from the
    // parent.
    t->SetParent(GetTransform(), true);
    t->SetLocalPosition(eng::Vec3::zero);
    t->SetLocalRotation(eng::Quat::identity);
    // Raised last, so listeners find the object already in place.
    OnPutIn.Invoke();
}

ENG_REFLECT(HeaderTrigger, eng::Component) {
    ENG_FIELD(putedObject);
    ENG_FIELD(OnPutIn);
    ENG_METHOD(PutIn);
}

} // namespace game
