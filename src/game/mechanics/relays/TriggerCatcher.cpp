/*
 * Both trigger callbacks ask Accepts, so entering and leaving follow the same tag rule.
 */
#include "game/mechanics/relays/TriggerCatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerCatcher::OnTriggerEnter(eng::Collider* other) {
    if (Accepts(other)) OnEnter.Invoke();
}

void TriggerCatcher::OnTriggerExit(eng::Collider* other) {
    if (Accepts(other)) OnExit.Invoke();
}

bool TriggerCatcher::Accepts(const eng::Collider* other) const {
    // Tested first, so a null collider is refused even when no tag is set and is not dereferenced
    // for the tag comparison below.
    if (!other) return false;
    return CompareWithTag.empty() || other->GetGameObject()->CompareTag(CompareWithTag);
}

ENG_REFLECT(TriggerCatcher, eng::Component) {
    ENG_FIELD(CompareWithTag);
    ENG_FIELD(OnEnter);
    ENG_FIELD(OnExit);
}

} // namespace game
