/*
 * Lowers the count before testing it, so a count of 3 raises OnCom on the third call.
 */
#include "game/mechanics/relays/CheckAction.h"

namespace game {

void CheckAction::ComAction() {
    countActionCom -= 1;
    if (countActionCom == 0) OnCom.Invoke();
}

ENG_REFLECT(CheckAction, eng::Component) {
    ENG_FIELD(OnCom);
    ENG_FIELD(countActionCom);
    ENG_METHOD(ComAction);
}

} // namespace game
