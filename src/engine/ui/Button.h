#pragma once
// Button: runs onClick when clicked (left button) or submitted (Enter, Space,
// gamepad button 0) while active and interactable.

#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENG_TYPE(Button)
public:
    EventList<> onClick;

    // What a click does (nothing while not active or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

} // namespace eng
