/*
 * Puts the isCompleted flag in front of ProgressComplete, so repeated calls complete it once.
 */
#include "game/mechanics/props/ButtonCount.h"

namespace game {

void ButtonCount::ForceComplete() {
    if (!isCompleted) ProgressComplete();
    isCompleted = true;
}

ENG_REFLECT(ButtonCount, ActionObject) { ENG_METHOD(ForceComplete); }

} // namespace game
