/*
 * Wires a button to its own events: the release sends the hand home, and the event EventOf finds
 * for eventPoint runs ActivateButton.
 */
#include "game/mechanics/triggers/VariableButton.h"

#include "engine/core/WeakCallback.h"

namespace game {

void VariableButton::Start() {
    OnHandReturn.AddListener(eng::WeakCallback(this, &VariableButton::ReturnHand));
    // OnComplete counts nothing: completion is what counting leads to.
    if (eventPoint == EventPoint::OnComplete) return;
    eng::EventList<>* event = EventOf(*this, eventPoint);
    // With no such event nothing is counted here, but the hand still goes home, as that listener
    // was added first.
    if (!event) return;
    event->AddListener(eng::WeakCallback(this, &VariableButton::ActivateButton));
}

void VariableButton::ActivateButton() {
    if (!withoutScriptEvent) CounterReducer();
}

ENG_REFLECT(VariableButton, MechTrigger) {
    ENG_FIELD(eventPoint);
    ENG_FIELD(withoutScriptEvent);
}

} // namespace game
