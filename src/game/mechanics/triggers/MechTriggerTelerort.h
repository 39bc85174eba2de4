#pragma once
// MechTriggerTelerort: the companion that takes a hand through a portal pair
// for the hand target beside it. The hand's first flight ends in the mouth of
// the near portal (handTargetFirst); there it comes out of the far portal on
// a second rope and flies on to the real target (handTargetSecond). Once home
// on the far side it passes back and goes home. The portal variants of the
// trigger kinds run these two crossings from their hooks.
//
// A trip left unfinished (the hand never came home on the far side) leaves
// the far target in place: the next press flies straight there.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/triggers/Telerorter.h"

namespace game {

class Hand;
class MechTrigger;
class PipeFormer;

class MechTriggerTelerort : public eng::Component, public Telerorter {
    ENG_TYPE(MechTriggerTelerort)
public:
    // Designer data
    eng::EventList<> OnConnectToCurrTrigger;   // the hand arrived at the far target
    eng::Ref<eng::Transform> handTargetFirst;  // in the mouth of the near portal
    eng::Ref<eng::Transform> handTargetSecond; // the far target beyond the far portal
    eng::Ref<eng::Transform> p1;               // the near portal
    eng::Ref<eng::Transform> p2;               // the far portal (its parent holds the far home)
    eng::Ref<PipeFormer> newRope;              // the second rope, shown beyond p2 during a trip

    // Lifecycle
    void Start() override;
    // A hand target beside it, both portals, both target points and the second rope.
    std::vector<eng::DataIssue> CheckData() const override;

    // Crossings
    void TranslateHand() override;
    void Return() override;

    // Queries
    Hand* TripHand() const { return _hand.Get(); }

    // Shared by the portal variants of the trigger kinds
    // The companion beside a hand target, or nullptr.
    static MechTriggerTelerort* Beside(const MechTrigger& trigger);
    // The issue of a variant without its companion.
    static void CheckBeside(const MechTrigger& variant, std::vector<eng::DataIssue>& issues);
    // At start: `cleared` loses its run-time listeners and the next arrival runs `translateHand`.
    static void HookCrossingOut(MechTrigger& variant, eng::EventList<>& cleared,
                                std::function<void()> translateHand);
    // After the crossing out: once home on the far side `ret` runs (one-shot, as every run-time
    // listener of OnHandAlredyReturn); with returnOnRelease, letting go sends the hand home.
    static void HookWayBack(MechTrigger& variant, std::function<void()> ret, bool returnOnRelease);
    // After the crossing back: letting go sends the hand home, and the next arrival runs
    // `translateHand` again (OnHandConnect's run-time listeners replaced).
    static void HookNextTrip(MechTrigger& variant, std::function<void()> translateHand);

private:
    eng::Ref<Hand> _hand;
    eng::Ref<MechTrigger> _currTrugger;
    eng::Vector3 y{0, 0, 0}; // the hand's position just after the crossing out
    eng::DataVerdict _data;
};

} // namespace game
