/*
 * Delays taking an item until the hand's second arrival: the first one runs TranslateHand, which
 * crosses and only then hooks PutToHand. Return crosses back and rearms TranslateHand, so the two
 * methods take turns for as long as trips go on.
 */
#include "game/mechanics/triggers/PickUpPortal.h"

#include "engine/core/WeakCallback.h"
#include "game/mechanics/triggers/MechTriggerTelerort.h"

namespace game {

void PickUpPortal::Start() {
    _telerort = MechTriggerTelerort::Beside(*this);
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    MechTriggerTelerort::HookCrossingOut(*this, OnHandConnect,
                                         eng::WeakCallback(this, &PickUpPortal::TranslateHand));
}

std::vector<eng::DataIssue> PickUpPortal::CheckData() const {
    std::vector<eng::DataIssue> issues = Pickup::CheckData();
    MechTriggerTelerort::CheckBeside(*this, issues);
    return issues;
}

void PickUpPortal::TranslateHand() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->TranslateHand();
    // The crossing has just emptied OnHandConnect, so PutToHand waits there for the far arrival
    // and cannot run at the near portal.
    OnHandConnect.AddListener(eng::WeakCallback(this, &PickUpPortal::PutToHand));
    MechTriggerTelerort::HookWayBack(*this, eng::WeakCallback(this, &PickUpPortal::Return), true);
}

void PickUpPortal::Return() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->Return();
    MechTriggerTelerort::HookNextTrip(*this, eng::WeakCallback(this, &PickUpPortal::TranslateHand));
}

ENG_REFLECT(PickUpPortal, Pickup) {}

} // namespace game
