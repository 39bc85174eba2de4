/*
 * Keeps a toggle's value, its check mark and its membership in a group consistent. Clicks and
 * submits go through Flip, and both setters end in Set, which lets the group switch the others off
 * or refuse the change before the event runs.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

ENG_REFLECT(Toggle, eng::Selectable) {
    ENG_FIELD(isOn);
    ENG_FIELD(graphic);
    ENG_FIELD(group);
    ENG_FIELD(onValueChanged);
    ENG_METHOD(SetIsOn);
    ENG_METHOD(SetIsOnWithoutNotify);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        // Remembered apart from the public group field, so OnDisable leaves the group actually
        // joined even if the field has changed since.
        _registeredGroup = g;
        g->RegisterToggle(this);
        if (isOn) g->EnsureValidState();
    }
    UpdateVisualState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _registeredGroup.Get()) g->UnregisterToggle(this);
    _registeredGroup = nullptr;
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = _registeredGroup.Get()) old->UnregisterToggle(this);
    _registeredGroup = nullptr;
    group = g;
    if (g && IsActiveAndEnabled()) {
        _registeredGroup = g;
        g->RegisterToggle(this);
        // Joining switched on: the group keeps only its first toggle on.
        if (isOn) g->EnsureValidState();
    }
}

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn;
    if (value == before) return;
    // Stored before the group is told: when B goes on, A's own Set asks AnyTogglesOn, finds B and
    // may go off. A's event therefore runs before B's.
    isOn = value;
    ToggleGroup* g = group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Switching the group's last one off is refused unless the group allows it.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    UpdateVisualState();
    if (notify && isOn != before) onValueChanged.Invoke(isOn);
}

void Toggle::Flip() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

// UiModule::UpdateLayout also calls this for active controls, so a value written straight to isOn
// still reaches the graphic.
void Toggle::UpdateVisualState() {
    Selectable::UpdateVisualState();
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

} // namespace eng
