/*
 * The enter and exit callbacks pass through the same IsWaited test before raising their lists, so
 * both react to the same object.
 */
#include "game/mechanics/relays/OnTriggerObjectAction.h"

#include "engine/physics/Collider.h"

namespace game {

std::vector<eng::DataIssue> OnTriggerObjectAction::CheckData() const {
    if (!waitedObject) return {{"waitedObject", "set it to the object the volume waits for"}};
    return {};
}

void OnTriggerObjectAction::OnTriggerEnter(eng::Collider* other) {
    if (IsWaited(other)) OnTrigger.Invoke();
}

void OnTriggerObjectAction::OnTriggerExit(eng::Collider* other) {
    if (IsWaited(other)) TriggerExit.Invoke();
}

bool OnTriggerObjectAction::IsWaited(const eng::Collider* other) const {
    // Matches by the identity of the game object, not by name or tag; a null collider or an unset
    // reference counts as no match.
    return other && waitedObject && other->GetGameObject() == waitedObject.Get();
}

ENG_REFLECT(OnTriggerObjectAction, eng::Component) {
    ENG_FIELD(waitedObject);
    ENG_FIELD(OnTrigger);
    ENG_FIELD(TriggerExit);
}

} // namespace game
