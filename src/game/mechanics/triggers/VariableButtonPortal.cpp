/*
 * Sets up a counting button whose first arrival crosses the portals and whose counter is hooked
 * only after that crossing. TranslateHand and Return then hand over to each other through the
 * companion's helpers.
 */
#include "game/mechanics/triggers/VariableButtonPortal.h"

#include "engine/core/WeakCallback.h"
#include "game/mechanics/triggers/MechTriggerTelerort.h"

namespace game {

void VariableButtonPortal::Start() {
    _telerort = MechTriggerTelerort::Beside(*this);
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // VariableButton::Start is not called here, so ActivateButton is not hooked until
    // TranslateHand does it.
    eng::EventList<>* counted = EventOf(*this, eventPoint);
    // OnHandConnect gets the crossing in either case; the choice only decides which list is
    // emptied first.
    MechTriggerTelerort::HookCrossingOut(*this, counted ? *counted : OnHandConnect,
                                         eng::WeakCallback(this, &VariableButtonPortal::TranslateHand));
}

std::vector<eng::DataIssue> VariableButtonPortal::CheckData() const {
    std::vector<eng::DataIssue> issues = VariableButton::CheckData();
    MechTriggerTelerort::CheckBeside(*this, issues);
    return issues;
}

void VariableButtonPortal::TranslateHand() {
    // Comes before the counter is added: if eventPoint picks OnHandConnect, the crossing would
    // clear the counter too.
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->TranslateHand();
    // OnComplete counts nothing, as on the plain button.
    if (eventPoint != EventPoint::OnComplete)
        if (eng::EventList<>* counted = EventOf(*this, eventPoint))
            counted->AddListener(eng::WeakCallback(this, &VariableButtonPortal::ActivateButton));
    MechTriggerTelerort::HookWayBack(*this, eng::WeakCallback(this, &VariableButtonPortal::Return), true);
}

void VariableButtonPortal::Return() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->Return();
    MechTriggerTelerort::HookNextTrip(*this, eng::WeakCallback(this, &VariableButtonPortal::TranslateHand));
}

ENG_REFLECT(VariableButtonPortal, VariableButton) {}

} // namespace game
