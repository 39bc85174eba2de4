/*
 * Activate flips the state before raising, so a handler reads the new _isOpen and may toggle it
 * again.
 */
#include "game/mechanics/rotators/OpenCloseMechanism.h"

namespace game {

void OpenCloseMechanism::Activate() {
    const bool wasOpen = _isOpen;
    _isOpen = !_isOpen;
    (wasOpen ? OnClose : OnOpen).Invoke();
}

ENG_REFLECT(OpenCloseMechanism, eng::Component) {
    ENG_FIELD(OnOpen);
    ENG_FIELD(OnClose);
    ENG_FIELD(_isOpen);
    ENG_METHOD(Activate);
}

} // namespace game
