/*
 * Fills in for a missing event system: the search over the current world stops at the first
 * active, enabled one, so a repeated call after a successful activation changes nothing.
 */
#include "game/consent/ConsentWindowEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace game {

void ConsentWindowEventSystem::Activate(eng::EventSystem* eventSystem) {
    eng::World* world = eng::World::Current();
    if (!eventSystem || !world) return;
    for (eng::EventSystem* es : world->FindObjectsOfType<eng::EventSystem>())
        if (es->IsActiveAndEnabled()) return;
    eventSystem->SetEnabled(true);
    if (auto* module = eventSystem->GetComponent<eng::StandaloneInputModule>()) module->SetEnabled(true);
}

} // namespace game
