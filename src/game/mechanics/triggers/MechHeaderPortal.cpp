/*
 * Splits putting an item in into two legs, where the hand's first arrival only starts the crossing
 * and its second arrival runs PutIn. Each step hooks the one after it: Start hooks TranslateHand,
 * TranslateHand hooks PutIn and Return, and Return hooks TranslateHand again for the next trip.
 */
#include "game/mechanics/triggers/MechHeaderPortal.h"

#include "engine/core/WeakCallback.h"
#include "game/mechanics/triggers/MechTriggerTelerort.h"

namespace game {

void MechHeaderPortal::Start() {
    _telerort = MechTriggerTelerort::Beside(*this);
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    MechTriggerTelerort::HookCrossingOut(*this, OnHandConnect,
                                         eng::WeakCallback(this, &MechHeaderPortal::TranslateHand));
}

std::vector<eng::DataIssue> MechHeaderPortal::CheckData() const {
    std::vector<eng::DataIssue> issues = MechHeader::CheckData();
    MechTriggerTelerort::CheckBeside(*this, issues);
    return issues;
}

void MechHeaderPortal::TranslateHand() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->TranslateHand();
    // Added after the crossing, which clears OnHandConnect; added before it, PutIn would be
    // removed again.
    OnHandConnect.AddListener(eng::WeakCallback(this, &MechHeaderPortal::PutIn));
    MechTriggerTelerort::HookWayBack(*this, eng::WeakCallback(this, &MechHeaderPortal::Return), true);
}

void MechHeaderPortal::Return() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->Return();
    MechTriggerTelerort::HookNextTrip(*this, eng::WeakCallback(this, &MechHeaderPortal::TranslateHand));
}

ENG_REFLECT(MechHeaderPortal, MechHeader) {}

} // namespace game
