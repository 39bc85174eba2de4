/*
 * Runs a parts puzzle in rounds around a mechanism with two states. Spawn draws a needed part and
 * offers it beside the TNT; the callback of the taken item aims it at its holder and prepares
 * either a delivery or an explosion, and both lead back to StartDeal. StartAnim and ChangeState
 * report the mechanism's moves through two stored functions that SetMech hands to AimForState. The
 * waits and callbacks can outlive the objects they use, so references are tested again before use.
 */
#include "game/mechanics/puzzle/BridgePazzleMec.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Waits.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace game {

using namespace parts_puzzle;

void BridgePazzleMec::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // Speed 0 is also what StartAnim takes as standing still, so the first press can start the
    // move. anim is set here, since CheckData reports it when empty.
    anim->speed = 0.0f;
    Collect(*this, Lists());
    StartDeal();
}

std::vector<eng::DataIssue> BridgePazzleMec::CheckData() const {
    std::vector<eng::DataIssue> issues;
    const StateCheck states{mechStates, "mechanism", 2};
    CheckHolders(*this, &states, issues, tntMesh.Get());
    CheckSet(bool(details), "details", "set it to the tray that carries the parts", issues);
    CheckSet(bool(tnt), "tnt", "set it to the TNT dealt beside each part", issues);
    CheckSet(bool(tntMesh), "tntMesh", "set it to the holder the TNT is carried to", issues);
    CheckSet(bool(action), "action", "set it to the object whose OnComplete finishes the puzzle", issues);
    CheckSet(bool(btn), "btn", "set it to the button that starts the mechanism", issues);
    CheckSet(bool(anim), "anim", "set it to the animator of the mechanism", issues);
    return issues;
}

void BridgePazzleMec::StartDeal() { StartCoroutine(Spawn()); }

eng::Routine BridgePazzleMec::Spawn() {
    // Switches the button off for the time between deals; ArmButton is called again only once an
    // item has been taken.
    if (btn) btn->TriggerComplete(false);
    if (btnMesh && disableBtnMaterial) btnMesh->SetSharedMaterial(disableBtnMaterial.Get());
    if (objIsNeedCurr.empty()) {
        // Solved: the TNT alone comes round again and again.
        if (action) action->OnComplete.Invoke();
        StartCoroutine(SpawnTnt());
        if (btn) btn->TriggerComplete(false);
        if (btnMesh && blueHandMaterial) btnMesh->SetSharedMaterial(blueHandMaterial.Get());
        if (btn) btn->triggerColor = MechColor::blue;
        co_return;
    }
    // The tray may still be moving from the previous deal. The references are read after this wait
    // and tested below, as objects can be destroyed while it lasts.
    co_await eng::WaitWhile([this] { return details && details->move; });

    // One index serves both lists: objIsNeedCurr[n] belongs in mechesCurr[n], so the two must stay
    // in step.
    const int randObjNeed = eng::Random::Range(0, int(objIsNeedCurr.size()));
    const int rand = eng::Random::Range(0, 2);
    Pickup* part = objIsNeedCurr[size_t(randObjNeed)].Get();
    MechHeader* partHolder = mechesCurr[size_t(randObjNeed)].Get();
    Pickup* bomb = tnt.Get();
    if (!part || !partHolder || !bomb || !details || !tntMesh) co_return; // destroyed meanwhile
    // Drawn and logged as in the other puzzles; the TNT still goes to tntMesh.
    eng::Log::Info("randMechdontOccupied = " +
                   std::to_string(DrawOtherHolder(randObjNeed, int(mechesCurr.size()))));
    // The callbacks run later, when a hand takes an item. They capture Refs instead of raw
    // pointers so they can notice that a holder or item is gone and do nothing.
    eng::Ref<MechHeader> partHolderRef = partHolder;
    eng::Ref<Pickup> partRef = part, bombRef = bomb;
    HandOver(details.Get(), part, rand,
             eng::WeakCallback(this,
                               [partHolderRef, partRef, randObjNeed, rand](BridgePazzleMec& self) {
                                   if (!partHolderRef || !partRef) return;
                                   self.TrueDetails(partHolderRef.Get(), partRef.Get(), randObjNeed);
                                   self.SetMech(partHolderRef.Get(), partRef.Get(), true);
                                   self.ArmButton(true, rand);
                               }),
             bomb, true, eng::WeakCallback(this, [bombRef, rand](BridgePazzleMec& self) {
                 MechHeader* target = self.tntMesh.Get();
                 if (!bombRef || !target) return;
                 self.SetMech(target, bombRef.Get(), false);
                 self.TntDitanete(target, bombRef.Get());
                 self.ArmButton(false, rand);
             }));
}

eng::Routine BridgePazzleMec::SpawnTnt() {
    // Laid from the next frame on, once the tray is back: the explosion that dealt it is followed by the
    // holder seating the TNT it received, and a tray still leaving would hide it.
    co_await eng::NextFrame{};
    co_await eng::WaitWhile([this] { return details && details->move; });
    Pickup* bomb = tnt.Get();
    if (!bomb || !details || !tntMesh) co_return;
    // Side 0 or 1, drawn afresh for each round of the TNT.
    const int side = eng::Random::Range(0, 2);
    Replace(bomb->OnHandConnect, {PutToHandOf(bomb)});
    details->SetDetails(bomb, side, true);
    eng::Ref<Pickup> bombRef = bomb;
    eng::Ref<DetailsForPuzzle> tray = details;
    bomb->OnHandConnect.AddListener([tray] {
        if (tray) tray->MoveEnd();
    });
    bomb->OnHandConnect.AddListener(eng::WeakCallback(this, [bombRef](BridgePazzleMec& self) {
        if (!bombRef || !self.tntMesh) return;
        self.SetMech(self.tntMesh.Get(), bombRef.Get(), false);
        self.TntDitanete(self.tntMesh.Get(), bombRef.Get());
    }));
    // The TNT is passed for both items because there is no part beside it in this deal.
    details->MoveMidl(bomb, bomb);
}

// Aims the item at the holder with regard to the current state. The callback repeats this call
// with the same arguments, so a new aim is worked out from the value _state has by then.
// _onStartStateChange and _onStateChanged are passed along because StartAnim and ChangeState call
// them; nothing else in this class assigns them.
void BridgePazzleMec::SetMech(MechHeader* holder, Pickup* item, bool needCheckState) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> itemRef = item;
    AimForState(mechStates, _state, holder, item, needCheckState, _onStartStateChange, _onStateChanged,
                eng::WeakCallback(this, [holderRef, itemRef, needCheckState](BridgePazzleMec& self) {
                    if (holderRef && itemRef) self.SetMech(holderRef.Get(), itemRef.Get(), needCheckState);
                }));
}

// id is the index Spawn drew in mechesCurr and objIsNeedCurr. It is used only at delivery, so
// those lists must not be reordered or shortened between the deal and that moment.
void BridgePazzleMec::TrueDetails(MechHeader* holder, Pickup* part, int id) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> partRef = part;
    PrepareDelivery(holder, part, eng::WeakCallback(this, [holderRef, partRef, id](BridgePazzleMec& self) {
                        if (holderRef && partRef) self.Deliver(holderRef.Get(), partRef.Get(), id);
                    }));
}

void BridgePazzleMec::Deliver(MechHeader* holder, Pickup* part, int id) {
    // The qualifier is needed: inside the class a plain Deliver would find this member and not the
    // function in parts_puzzle. The next deal starts only when that function returns true.
    if (parts_puzzle::Deliver(*this, Lists(), holder, part, id, true)) StartDeal();
}

void BridgePazzleMec::TntDitanete(MechHeader* holder, Pickup* tntItem) {
    PrepareExplosion(holder, tntItem, eng::WeakCallback(this, &BridgePazzleMec::Explode));
}

void BridgePazzleMec::Explode() {
    if (doorIsOpen) OnTntExp.Invoke();
    Blast(tnt.Get(), explosive.Get(), nullptr); // this mechanism's TNT makes no sound
    if (doorIsOpen) {
        EmptyAll(Lists(), [this](MechHeader*) { OnClear.Invoke(); });
    } else {
        // Only a holder the mechanism stands at gives its part up.
        for (MechHeader* holder : FilledHolders(Lists())) {
            // Only the first listed state counts. With _state 1, a holder listing {0, 1} is passed
            // over although it lists 1, while one listing {1} is emptied and ends the loop. If no
            // holder matches, nothing is emptied and OnClearOne stays silent.
            const MechState* entry = EntryOf(mechStates, holder);
            if (!entry || entry->States.empty() || entry->States.front() != _state) continue;
            Empty(Lists(), holder);
            OnClearOne.Invoke();
            break;
        }
    }
    // Also keeps the TNT coming after the puzzle is solved: if no part came back, Spawn finds
    // objIsNeedCurr still empty and deals the TNT alone again.
    StartDeal();
}

// partTaken tells whether the part or the TNT was taken, and partSide is the side drawn for the
// part. Together they decide the other hand's colour, which sets both the button's material and
// its trigger colour, so the two always agree.
void BridgePazzleMec::ArmButton(bool partTaken, int partSide) {
    const bool red = OtherHandIsRed(partTaken, partSide);
    parts_puzzle::ArmButton(btn.Get(), btnMesh.Get(), red ? redHandMaterial.Get() : blueHandMaterial.Get(),
                            red ? MechColor::red : MechColor::blue);
}

void BridgePazzleMec::StartAnim() {
    // The speed doubles as the running flag, so a press during a move changes nothing and does not
    // announce a second start.
    if (!anim || anim->speed == 1.0f) return; // running already
    if (_onStartStateChange) _onStartStateChange();
    anim->speed = 1.0f;
}

void BridgePazzleMec::ChangeState() {
    // Stops the mechanism and flips the state (0 to 1, 1 to 0) before the callback, so whoever is
    // told of the change already reads the new state.
    if (anim) anim->speed = 0.0f;
    _state = _state > 0 ? 0 : _state + 1;
    if (_onStateChanged) _onStateChanged();
}

void BridgePazzleMec::Block(Pickup* item) {
    if (item) item->forcedBlock = true;
}

void BridgePazzleMec::UnBlock(Pickup* item) {
    if (item) item->forcedBlock = false;
}

ENG_REFLECT(BridgePazzleMec, eng::Component) {
    ENG_FIELD(anim);
    ENG_FIELD(btn);
    ENG_FIELD(btnMesh);
    ENG_FIELD(redHandMaterial);
    ENG_FIELD(blueHandMaterial);
    ENG_FIELD(disableBtnMaterial);
    ENG_FIELD(mechStates);
    ENG_FIELD(meches);
    ENG_FIELD(mechesCurr);
    ENG_FIELD(objIsNeed);
    ENG_FIELD(objIsNeedCurr);
    ENG_FIELD(explosive);
    ENG_FIELD(tnt);
    ENG_FIELD(tntMesh);
    ENG_FIELD(details);
    ENG_FIELD(action);
    ENG_FIELD(OnTntExp);
    ENG_FIELD(OnClear);
    ENG_FIELD(OnClearOne);
    ENG_FIELD(doorIsOpen);
    ENG_METHOD(StartAnim);
    ENG_METHOD(ChangeState);
    ENG_METHOD(doorOpened);
    ENG_METHOD(Block);
    ENG_METHOD(UnBlock);
}

} // namespace game
