/*
 * Turns pointer events into strictly paired press and release calls by means of one flag: a
 * repeated press or a release without a press is consumed but fires nothing.
 */
#include "game/ui/HandControlButton.h"

namespace game {

void HandControlButton::OnPointerDown(eng::PointerEventData& e) {
    e.Use();
    if (_pressed) return;
    _pressed = true;
    onPress.Invoke();
}

void HandControlButton::OnPointerUp(eng::PointerEventData& e) {
    e.Use();
    if (!_pressed) return;
    // Cleared before the listeners run, so one that disables this control does not cause a second
    // release through OnDisable.
    _pressed = false;
    onRelease.Invoke();
}

void HandControlButton::OnDisable() {
    if (!_pressed) return;
    _pressed = false;
    onRelease.Invoke();
}

ENG_REFLECT(HandControlButton, eng::Component) {
    ENG_FIELD(onPress);
    ENG_FIELD(onRelease);
}

} // namespace game
