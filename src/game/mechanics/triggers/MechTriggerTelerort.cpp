/*
 * Carries one hand across a pair of portals and back by switching the trigger's handTarget between
 * the near and the far point and mirroring the hand's transform from one portal to the other.
 * TranslateHand stores the hand it finds connected, and Return works on that stored hand. The
 * static helpers wire a variant's listeners in a fixed order: HookCrossingOut at start, then
 * HookWayBack after each crossing out and HookNextTrip after each crossing back.
 */
#include "game/mechanics/triggers/MechTriggerTelerort.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "game/level/MechTrigger.h"
#include "game/mechanics/portal/PortalExtensions.h"
#include "game/player/Hand.h"
#include "game/player/PipeFormer.h"

namespace game {

void MechTriggerTelerort::Start() {
    _currTrugger = GetComponent<MechTrigger>();
    if (!_data.Usable(*this)) return; // bad designer data: the trigger keeps its own target
    // Replaces the target the trigger was set up with, so the first press flies to the near
    // portal.
    _currTrugger->handTarget = handTargetFirst;
}

std::vector<eng::DataIssue> MechTriggerTelerort::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!GetComponent<MechTrigger>())
        issues.push_back({"", "add the hand target (a portal variant of a trigger kind) to this object; the "
                              "companion takes its hand through the portals"});
    if (!p1) issues.push_back({"p1", "set it to the portal the hand flies into"});
    if (!p2) issues.push_back({"p2", "set it to the portal the hand comes out of"});
    if (!handTargetFirst)
        issues.push_back({"handTargetFirst", "set it to a point just inside the near portal's surface"});
    if (!handTargetSecond)
        issues.push_back({"handTargetSecond", "set it to the target point beyond the far portal"});
    if (!newRope)
        issues.push_back({"newRope", "set it to the hidden rope (a PipeFormer) shown beyond the far portal"});
    return issues;
}

void MechTriggerTelerort::TranslateHand() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    MechTrigger* trigger = _currTrugger.Get();
    if (!trigger) return;
    // Looked up anew on each trip; when none is connected, the stored hand becomes null and a
    // later Return moves no hand.
    _hand = trigger->ConnectedHand();
    Hand* hand = _hand.Get();
    if (!hand) return; // no hand came: nothing to take across
    // Switched before the hand is sent on below, or it would head for the near point again.
    trigger->handTarget = handTargetSecond;
    eng::Transform* h = hand->GetTransform();
    PortalExtensions::MirrorPosition(h, p1.Get(), p2.Get());
    PortalExtensions::MirrorRotation(h, p1.Get(), p2.Get());
    // Read after the mirroring, so HandTeleport gets the position beyond p2 and not the one at p1.
    y = h->GetPosition();
    hand->HandTeleport(p2.Get(), y, newRope.Get());
    // Sent on at once, without a press, to the same trigger's new target.
    hand->NotDown();
    hand->DownHand();
    hand->RopeStop();
    // Drops the listener that started this crossing, so arriving at the far target does not start
    // another. A variant that needs its own listener there has to add it after this method
    // returns.
    trigger->OnHandConnect.RemoveAllListeners();
    trigger->OnHandConnect.AddListener(
        eng::WeakCallback(this, [](MechTriggerTelerort& self) { self.OnConnectToCurrTrigger.Invoke(); }));
}

void MechTriggerTelerort::Return() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    if (PipeFormer* rope = newRope.Get()) rope->GetGameObject()->SetActive(false);
    Hand* hand = _hand.Get();
    if (hand) hand->isBusy = true;
    // Like hiding the rope, this runs even when the hand is gone, so the next press starts at the
    // near portal again.
    if (MechTrigger* trigger = _currTrugger.Get()) trigger->handTarget = handTargetFirst;
    if (!hand) return;
    eng::Transform* h = hand->GetTransform();
    // The same mirroring as on the way out with the portals swapped, p2 now being the one it
    // leaves.
    PortalExtensions::MirrorPosition(h, p2.Get(), p1.Get());
    PortalExtensions::MirrorRotation(h, p2.Get(), p1.Get());
    hand->HandReturnTeleport();
}

MechTriggerTelerort* MechTriggerTelerort::Beside(const MechTrigger& trigger) {
    return trigger.GetComponent<MechTriggerTelerort>();
}

void MechTriggerTelerort::CheckBeside(const MechTrigger& variant, std::vector<eng::DataIssue>& issues) {
    if (!Beside(variant))
        issues.push_back({"",
                          "add a MechTriggerTelerort to this object; it takes the hand through the portals "
                          "to the real target"});
}

void MechTriggerTelerort::HookCrossingOut(MechTrigger& variant, eng::EventList<>& cleared,
                                          std::function<void()> translateHand) {
    // This list need not be OnHandConnect: a counting button passes the event it counts on, and
    // OnHandConnect then keeps the listeners it had.
    cleared.RemoveAllListeners();
    variant.OnHandConnect.AddListener(std::move(translateHand));
}

void MechTriggerTelerort::HookWayBack(MechTrigger& variant, std::function<void()> ret, bool returnOnRelease) {
    variant.OnHandAlredyReturn.AddListener(std::move(ret));
    // Left out for a trigger that sends the hand home by itself later, as the moving arm does when
    // its move ends.
    if (returnOnRelease)
        variant.OnHandReturn.AddListener(eng::WeakCallback(&variant, &MechTrigger::ReturnHand));
}

void MechTriggerTelerort::HookNextTrip(MechTrigger& variant, std::function<void()> translateHand) {
    // Added again each trip: a second ReturnHand finds no hand attached and does nothing.
    variant.OnHandReturn.AddListener(eng::WeakCallback(&variant, &MechTrigger::ReturnHand));
    // Clears the far-target listeners before the near arrival can run them. After one trip of a
    // MechHeaderPortal the list holds the OnConnectToCurrTrigger relay and PutIn; after these two
    // lines TranslateHand stands in their place.
    variant.OnHandConnect.RemoveAllListeners();
    variant.OnHandConnect.AddListener(std::move(translateHand));
}

ENG_REFLECT(MechTriggerTelerort, eng::Component) {
    ENG_FIELD(OnConnectToCurrTrigger);
    ENG_FIELD(handTargetFirst);
    ENG_FIELD(handTargetSecond);
    ENG_FIELD(p1);
    ENG_FIELD(p2);
    ENG_FIELD(newRope);
    ENG_METHOD(TranslateHand);
    ENG_METHOD(Return);
}

} // namespace game
