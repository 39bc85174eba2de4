/*
 * Left clicks and submits both go through Press, which checks the active and interactable state
 * before it invokes onClick.
 */
#include "engine/ui/Button.h"

namespace eng {

ENG_REFLECT(Button, eng::Selectable) {
    ENG_FIELD(onClick);
    ENG_METHOD(Press);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

} // namespace eng
