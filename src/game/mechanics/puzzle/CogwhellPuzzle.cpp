/*
 * Runs the deals of a podium puzzle that has a single button for both hands. Spawn either finishes
 * the puzzle or draws a part, a holder and a side and passes the part and the TNT to HandOver. The
 * callback of the taken item sends it through SetMech and on to Deliver or Explode, while
 * ArmButton gives the button to the free hand. Rotate keeps _state current and calls the hooks
 * that SetMech hands to AimForState. Both outcomes lead back through StartDeal, and the four lists
 * carry the progress from one deal to the next.
 */
#include "game/mechanics/puzzle/CogwhellPuzzle.h"

#include <string>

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

void CogwhellPuzzle::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // Fills the lists that Spawn reads. Started without them, the first deal would find nothing
    // missing and take the solved branch.
    Collect(*this, Lists());
    StartDeal();
}

// Adds up the issues of all checks before returning. The button's mesh and the hand materials are
// not checked here, nor are actionOnRotate and actionOnTnt, which are tested for null where they
// are used.
std::vector<eng::DataIssue> CogwhellPuzzle::CheckData() const {
    std::vector<eng::DataIssue> issues;
    const StateCheck states{mechStates, "podium", 4};
    CheckHolders(*this, &states, issues);
    CheckSet(bool(details), "details", "set it to the tray that carries the parts", issues);
    CheckSet(bool(tnt), "tnt", "set it to the TNT dealt beside each part", issues);
    CheckSet(bool(action), "action", "set it to the object whose OnComplete finishes the puzzle", issues);
    CheckSet(bool(btn), "btn", "set it to the button that turns the podium", issues);
    return issues;
}

void CogwhellPuzzle::StartDeal() { StartCoroutine(Spawn()); }

eng::Routine CogwhellPuzzle::Spawn() {
    // Completes the button left armed by the last deal, so it stays out of play until ArmButton
    // hands it to the free hand.
    if (btn) btn->TriggerComplete(false);
    // Deliver does not test for the end itself. After the last part it starts one more deal, which
    // finds the list empty, finishes here and starts no other.
    if (objIsNeedCurr.empty()) {
        // Solved: the button is the blue hand's and drives actionOnRotate.
        if (action) action->OnComplete.Invoke();
        if (btn) btn->TriggerComplete(false);
        if (btnMesh && blueHandMaterial) btnMesh->SetSharedMaterial(blueHandMaterial.Get());
        if (btn) btn->triggerColor = MechColor::blue;
        if (btn && actionOnRotate) {
            // The listener captures a Ref to the action and not the puzzle, so it needs nothing
            // from this component when it fires. It keeps the action set at this moment. Each pass
            // through this branch would add another listener.
            eng::Ref<ActionObject> onRotate = actionOnRotate;
            btn->OnHandConnect.AddListener([onRotate] {
                if (onRotate) onRotate->ForceComplete();
            });
        }
        co_return;
    }
    // Waits for the tray to finish leaving, as new items must not be laid on it in mid-slide. The
    // test of details also ends the wait if the tray is destroyed, and the check after the draws
    // then ends the deal.
    co_await eng::WaitWhile([this] { return details && details->move; });

    // One index serves both lists: a draw of 1 takes the second missing part and the second empty
    // holder. This is right only while entry i of one list belongs to entry i of the other.
    const int randObjNeed = eng::Random::Range(0, int(objIsNeedCurr.size()));
    const int rand = eng::Random::Range(0, 2);
    Pickup* part = objIsNeedCurr[size_t(randObjNeed)].Get();
    MechHeader* partHolder = mechesCurr[size_t(randObjNeed)].Get();
    Pickup* bomb = tnt.Get();
    if (!part || !partHolder || !bomb || !details) co_return; // destroyed meanwhile
    // The result is used directly as an index into mechesCurr, so it has to stay below the size
    // passed in. It gives the holder the TNT is carried to.
    const int randMech = DrawOtherHolder(randObjNeed, int(mechesCurr.size()));
    eng::Log::Info("randMechdontOccupied = " + std::to_string(randMech));
    eng::Ref<MechHeader> tntHolderRef = mechesCurr[size_t(randMech)];
    eng::Ref<MechHeader> partHolderRef = partHolder;
    eng::Ref<Pickup> partRef = part, bombRef = bomb;
    // HandOver gets one callback for each item. Both capture rand, the part's side, because
    // ArmButton works out from it which hand is free, whichever item was taken.
    HandOver(details.Get(), part, rand,
             eng::WeakCallback(this,
                               [partHolderRef, partRef, randObjNeed, rand](CogwhellPuzzle& self) {
                                   if (!partHolderRef || !partRef) return;
                                   self.TrueDetails(partHolderRef.Get(), partRef.Get(), randObjNeed);
                                   self.SetMech(partHolderRef.Get(), partRef.Get(), true);
                                   self.ArmButton(true, rand);
                               }),
             bomb, true, eng::WeakCallback(this, [tntHolderRef, bombRef, rand](CogwhellPuzzle& self) {
                 MechHeader* target = tntHolderRef.Get();
                 if (!bombRef || !target) return;
                 self.SetMech(target, bombRef.Get(), false);
                 self.TntDitanete(target, bombRef.Get());
                 self.ArmButton(false, rand);
             }));
}

// Called once when an item is taken and again through the callback, each time with the present
// _state. The Refs are tested first because the item or the holder may be gone by the time of a
// new attempt.
void CogwhellPuzzle::SetMech(MechHeader* holder, Pickup* item, bool needCheckState) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> itemRef = item;
    AimForState(mechStates, _state, holder, item, needCheckState, _onStartStateChange, _onStateChanged,
                eng::WeakCallback(this, [holderRef, itemRef, needCheckState](CogwhellPuzzle& self) {
                    if (holderRef && itemRef) self.SetMech(holderRef.Get(), itemRef.Get(), needCheckState);
                }));
}

// id is the index drawn in Spawn. It is carried by value through the callback to Deliver, so it
// must still name the same entry of the current lists when the part arrives.
void CogwhellPuzzle::TrueDetails(MechHeader* holder, Pickup* part, int id) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> partRef = part;
    PrepareDelivery(holder, part, eng::WeakCallback(this, [holderRef, partRef, id](CogwhellPuzzle& self) {
                        if (holderRef && partRef) self.Deliver(holderRef.Get(), partRef.Get(), id);
                    }));
}

void CogwhellPuzzle::Deliver(MechHeader* holder, Pickup* part, int id) {
    // Without the namespace the call would resolve to this method, whose parameters do not fit.
    // The next deal starts only when the shared step returns true.
    if (parts_puzzle::Deliver(*this, Lists(), holder, part, id, true)) StartDeal();
}

void CogwhellPuzzle::TntDitanete(MechHeader* holder, Pickup* tntItem) {
    PrepareExplosion(holder, tntItem, eng::WeakCallback(this, &CogwhellPuzzle::Explode));
}

void CogwhellPuzzle::Explode() {
    Blast(tnt.Get(), explosive.Get(), this);
    // The whole podium starts over.
    EmptyAll(Lists(), [this](MechHeader*) {
        if (actionOnTnt) actionOnTnt->ForceComplete();
    });
    StartDeal();
}

// The free hand's colour decides both the material and the trigger colour. With the part on side 1
// (blue), taking the part makes the button red; taking the TNT, which lies on the red side, makes
// it blue.
void CogwhellPuzzle::ArmButton(bool partTaken, int partSide) {
    const bool red = OtherHandIsRed(partTaken, partSide);
    // Qualified because the method of the same name hides the shared function inside the class.
    parts_puzzle::ArmButton(btn.Get(), btnMesh.Get(), red ? redHandMaterial.Get() : blueHandMaterial.Get(),
                            red ? MechColor::red : MechColor::blue);
}

void CogwhellPuzzle::Rotate(bool clockwise) {
    // A second turn during a running one would overlap its movement and its state change. The
    // podium is tested before the flag is set, because only the turn's callback clears the flag
    // again.
    if (_isRotate) return;
    if (!podium) return;
    if (_onStartStateChange) _onStartStateChange();
    _isRotate = true;
    TurnPodium(podium.Get(), clockwise, eng::WeakCallback(this, [clockwise](CogwhellPuzzle& self) {
                   // _state changes only when the turn ends, so during the turn State() still
                   // gives the old value. The hook comes last and so finds the new state and a
                   // podium free to turn.
                   self._state = TurnedState(self._state, clockwise);
                   self._isRotate = false;
                   if (self._onStateChanged) self._onStateChanged();
               }));
}

// Sets a plain flag on the item and leaves a null item alone. Calls do not nest: after two Block
// calls a single UnBlock frees the item.
void CogwhellPuzzle::Block(Pickup* item) {
    if (item) item->forcedBlock = true;
}

void CogwhellPuzzle::UnBlock(Pickup* item) {
    if (item) item->forcedBlock = false;
}

// Names the fields and methods open to reflection. _state, _isRotate and the two hooks are running
// state and are not listed.
ENG_REFLECT(CogwhellPuzzle, eng::Component) {
    ENG_FIELD(btn);
    ENG_FIELD(btnMesh);
    ENG_FIELD(redHandMaterial);
    ENG_FIELD(blueHandMaterial);
    ENG_FIELD(podium);
    ENG_FIELD(mechStates);
    ENG_FIELD(meches);
    ENG_FIELD(mechesCurr);
    ENG_FIELD(objIsNeed);
    ENG_FIELD(objIsNeedCurr);
    ENG_FIELD(explosive);
    ENG_FIELD(tnt);
    ENG_FIELD(details);
    ENG_FIELD(action);
    ENG_FIELD(actionOnRotate);
    ENG_FIELD(actionOnTnt);
    ENG_METHOD(Rotate);
    ENG_METHOD(Block);
    ENG_METHOD(UnBlock);
}

} // namespace game
