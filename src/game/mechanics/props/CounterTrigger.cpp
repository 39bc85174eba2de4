/*
 * Keeps a countdown that activations lower and other calls raise or set, completing from the
 * activation alone.
 */
#include "game/mechanics/props/CounterTrigger.h"

namespace game {

void CounterTrigger::ActivateTrigger() {
    --countTriggerNeed;
    if (countTriggerNeed <= 0) ProgressComplete();
}

void CounterTrigger::AddCountTriggerToMax(int max) {
    // With max 4, a count of 3 becomes 4 and stays there; a count already above max is not
    // lowered.
    if (countTriggerNeed < max) ++countTriggerNeed;
}

ENG_REFLECT(CounterTrigger, ActionObject) {
    ENG_FIELD(countTriggerNeed);
    ENG_METHOD(ActivateTrigger);
    ENG_METHOD(AddCountTigger);
    ENG_METHOD(AddCountTriggerToMax);
    ENG_METHOD(CountTriggerNeed);
}

} // namespace game
