#include "game/mechanics/triggers/VariableButton.h"

namespace game {

void VariableButton::Start() {
    eng::Ref<VariableButton> self = this;
    OnHandReturn.AddListener([self] {
        if (self) self->ReturnHand();
    });
    // OnComplete counts nothing: completion is what counting leads to.
    if (eventPoint == EventPoint::OnComplete) return;
    eng::EventList<>* event = EventOf(*this, eventPoint);
    if (!event) return;
    event->AddListener([self] {
        if (self) self->ActivateButton();
    });
}

void VariableButton::ActivateButton() {
    if (!withoutScriptEvent) CounterReducer();
}

ENG_REFLECT(VariableButton, MechTrigger) {
    ENG_FIELD(eventPoint);
    ENG_FIELD(withoutScriptEvent);
}

} // namespace game
