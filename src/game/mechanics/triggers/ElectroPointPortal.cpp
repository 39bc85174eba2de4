/*
 * Takes a hand through a portal pair and back with the help of a companion component. Start hooks
 * the crossing out, TranslateHand then hooks Return, and Return hooks TranslateHand for the next
 * trip, so the two take turns.
 */
#include "game/mechanics/triggers/ElectroPointPortal.h"

#include "engine/core/WeakCallback.h"
#include "game/mechanics/triggers/MechTriggerTelerort.h"

namespace game {

// ElectroPoint::Start is not called, and that is where Complete would be hooked to
// OnTriggerComplete.
void ElectroPointPortal::Start() {
    // Without this lookup TranslateHand and Return would still hook each other, but no hand would
    // cross.
    _telerort = MechTriggerTelerort::Beside(*this);
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    MechTriggerTelerort::HookCrossingOut(*this, OnHandConnect,
                                         eng::WeakCallback(this, &ElectroPointPortal::TranslateHand));
}

std::vector<eng::DataIssue> ElectroPointPortal::CheckData() const {
    std::vector<eng::DataIssue> issues = ElectroPoint::CheckData();
    MechTriggerTelerort::CheckBeside(*this, issues);
    return issues;
}

void ElectroPointPortal::TranslateHand() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->TranslateHand();
    MechTriggerTelerort::HookWayBack(*this, eng::WeakCallback(this, &ElectroPointPortal::Return), true);
}

void ElectroPointPortal::Return() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->Return();
    MechTriggerTelerort::HookNextTrip(*this, eng::WeakCallback(this, &ElectroPointPortal::TranslateHand));
}

ENG_REFLECT(ElectroPointPortal, ElectroPoint) {}

} // namespace game
