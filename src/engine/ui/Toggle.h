#pragma once
// Toggle: an on/off control. A click or submit flips it; `graphic` (the check
// mark) shows while on. In a ToggleGroup, switching one on switches the
// others off, and the last one on cannot be switched off unless the group
// allows it. onValueChanged runs only when the value really changed.

#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENG_TYPE(Toggle)
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    EventList<bool> onValueChanged;

    void OnEnable() override;
    void OnDisable() override;

    // Value
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    // Joins (or, with nullptr, leaves) a group.
    void SetGroup(ToggleGroup* g);

    void UpdateVisualState() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

private:
    void Set(bool value, bool notify);
    void Flip();
    Ref<ToggleGroup> _registeredGroup;
};

} // namespace eng
