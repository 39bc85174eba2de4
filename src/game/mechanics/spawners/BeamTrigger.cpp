/*
 * Update starts a new routine without waiting for earlier ones, so several removals can be pending
 * at once.
 */
#include "game/mechanics/spawners/BeamTrigger.h"

#include "engine/routine/Waits.h"
#include "game/mechanics/spawners/GetObjOnTrigger.h"

namespace game {

void BeamTrigger::Update() {
    if (!getObj || getObj->Collected().empty()) return;
    StartCoroutine(RemoveLater());
}

eng::Routine BeamTrigger::RemoveLater() {
    co_await eng::WaitForSeconds(Delay);
    // Tested again because the reference may have emptied during the wait.
    if (getObj) getObj->DestroyObj();
}

ENG_REFLECT(BeamTrigger, eng::Component) { ENG_FIELD(getObj); }

} // namespace game
