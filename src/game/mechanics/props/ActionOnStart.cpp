/*
 * Start launches one routine, which waits out the delay and then raises the event once.
 */
#include "game/mechanics/props/ActionOnStart.h"

#include "engine/routine/Waits.h"

namespace game {

void ActionOnStart::Start() { StartCoroutine(RaiseAfterDelay()); }

eng::Routine ActionOnStart::RaiseAfterDelay() {
    co_await eng::WaitForSeconds(delay);
    OnComplete.Invoke();
}

ENG_REFLECT(ActionOnStart, eng::Component) {
    ENG_FIELD(OnComplete);
    ENG_FIELD(delay);
}

} // namespace game
