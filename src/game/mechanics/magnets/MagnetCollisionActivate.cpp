/*
 * Turns entering and leaving the volume into one flag, canComplete on the prop, by sending both
 * trigger events through Gate with true or false.
 */
#include "game/mechanics/magnets/MagnetCollisionActivate.h"

#include "engine/physics/Collider.h"

namespace game {

std::vector<eng::DataIssue> MagnetCollisionActivate::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!waitedTarget) issues.push_back({"waitedTarget", "set it to the object that opens the gate"});
    if (!actionObj)
        issues.push_back({"actionObj", "set it to the prop that may complete while it is inside"});
    return issues;
}

void MagnetCollisionActivate::OnTriggerEnter(eng::Collider* other) { Gate(other, true); }

void MagnetCollisionActivate::OnTriggerExit(eng::Collider* other) { Gate(other, false); }

void MagnetCollisionActivate::Gate(const eng::Collider* other, bool open) {
    if (!other || !waitedTarget || other->GetGameObject() != waitedTarget.Get()) return; // another collider
    // Written on a crossing only: until the target first enters or leaves, the prop keeps the
    // canComplete value it already had.
    if (ActionObject* prop = actionObj.Get()) prop->canComplete = open;
}

ENG_REFLECT(MagnetCollisionActivate, eng::Component) {
    ENG_FIELD(waitedTarget);
    ENG_FIELD(actionObj);
}

} // namespace game
