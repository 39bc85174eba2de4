/*
 * Starts a separate coroutine for each request, so overlapping delays do not cancel one another
 * and the event list is raised once for each.
 */
#include "game/mechanics/relays/ActionDelay.h"

#include "engine/routine/Waits.h"

namespace game {

void ActionDelay::StartActionInDelay(float delay) { StartCoroutine(ActionInDelay(delay)); }

eng::Routine ActionDelay::ActionInDelay(float delay) {
    eng::Ref<ActionDelay> self(this); // the routine may run on another component
    co_await eng::WaitForSeconds(delay);
    if (self) self->action.Invoke();
}

ENG_REFLECT(ActionDelay, eng::Component) {
    ENG_FIELD(action);
    ENG_METHOD(StartActionInDelay);
}

} // namespace game
