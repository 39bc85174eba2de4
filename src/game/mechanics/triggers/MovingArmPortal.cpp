/*
 * Wraps the two portal crossings around the lever's release-driven move. The crossings are driven
 * by OnHandConnect and OnHandAlredyReturn, while the move hangs on OnHandReturn.
 */
#include "game/mechanics/triggers/MovingArmPortal.h"

#include "engine/core/WeakCallback.h"
#include "game/mechanics/triggers/MechTriggerTelerort.h"

namespace game {

void MovingArmPortal::Start() {
    _telerort = MechTriggerTelerort::Beside(*this);
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // Puts MovePlatform on OnHandReturn; the hook below clears only OnHandConnect, so it stays.
    MovingArm::Start();
    MechTriggerTelerort::HookCrossingOut(*this, OnHandConnect,
                                         eng::WeakCallback(this, &MovingArmPortal::TranslateHand));
}

std::vector<eng::DataIssue> MovingArmPortal::CheckData() const {
    std::vector<eng::DataIssue> issues = MovingArm::CheckData();
    MechTriggerTelerort::CheckBeside(*this, issues);
    return issues;
}

void MovingArmPortal::TranslateHand() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->TranslateHand();
    // False, since MoveComplete sends the hand home; with true, the release would do so just as
    // the arm starts moving.
    MechTriggerTelerort::HookWayBack(*this, eng::WeakCallback(this, &MovingArmPortal::Return), false);
}

void MovingArmPortal::Return() {
    if (MechTriggerTelerort* telerort = _telerort.Get()) telerort->Return();
    MechTriggerTelerort::HookNextTrip(*this, eng::WeakCallback(this, &MovingArmPortal::TranslateHand));
}

ENG_REFLECT(MovingArmPortal, MovingArm) {}

} // namespace game
