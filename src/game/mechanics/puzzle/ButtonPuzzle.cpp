/*
 * Runs a chain of deals linked by StartDeal. Spawn draws a missing part, its holder and a tray
 * side, then hands the part and the TNT to HandOver with one callback each. The callback of the
 * item taken aims it at a holder through SetMech, prepares Deliver or Explode, and arms one
 * button. Rotate changes _state and calls the two hooks that SetMech passes on, which ties the
 * podium's turns to the waiting item. Deliver and Explode work on the shared lists before the next
 * deal, so the solved test sits in one place, at the top of Spawn.
 */
#include "game/mechanics/puzzle/ButtonPuzzle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Waits.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace game {

using namespace parts_puzzle;

void ButtonPuzzle::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // Collect has to run before the first deal: Spawn reads an empty objIsNeedCurr as solved and
    // would fire action.OnComplete at once.
    Collect(*this, Lists());
    StartDeal();
}

// Gathers all issues rather than stopping at the first, so one report covers them together. The
// button meshes and hand materials get no check here; ArmButton skips the recolouring when one of
// them is null.
std::vector<eng::DataIssue> ButtonPuzzle::CheckData() const {
    std::vector<eng::DataIssue> issues;
    CheckSet(bool(blueBtn), "blueBtn", "set it to the blue hand's button that turns the podium", issues);
    CheckSet(bool(redBtn), "redBtn", "set it to the red hand's button that turns the podium", issues);
    CheckSet(bool(podium), "podium", "set it to the transform the buttons turn", issues);
    CheckSet(bool(tnt), "tnt", "set it to the TNT item dealt beside every part", issues);
    CheckSet(bool(details), "details", "set it to the tray that carries the parts (its DetailsForPuzzle)",
             issues);
    CheckSet(bool(action), "action", "set it to the ActionObject whose OnComplete the solved puzzle raises",
             issues);
    // 4 is the number of podium states: quarter turns give 360 / 90 = 4.
    const StateCheck states{mechStates, "podium", 4};
    CheckHolders(*this, &states, issues);
    return issues;
}

void ButtonPuzzle::StartDeal() { StartCoroutine(Spawn()); }

eng::Routine ButtonPuzzle::Spawn() {
    // Both buttons are completed before the solved test, so this also happens after the last part.
    // During a deal ArmButton refreshes one of them again once an item is taken.
    if (blueBtn) blueBtn->TriggerComplete(false);
    if (redBtn) redBtn->TriggerComplete(false);
    if (objIsNeedCurr.empty()) {
        if (action) action->OnComplete.Invoke();
        co_return;
    }
    // The next deal can begin while the tray is still leaving from the last one. MoveEnd sets move
    // and the end of the slide clears it; a destroyed tray ends the wait too.
    co_await eng::WaitWhile([this] { return details && details->move; });

    // The upper bound is exclusive: with three parts missing the draw gives 0, 1 or 2. The same
    // index picks the part and its holder, so the two current lists must stay in step.
    const int randObjNeed = eng::Random::Range(0, int(objIsNeedCurr.size()));
    // The part's side of the tray, 0 for red or 1 for blue; the TNT gets the other one.
    const int rand = eng::Random::Range(0, 2);
    Pickup* part = objIsNeedCurr[size_t(randObjNeed)].Get();
    MechHeader* partHolder = mechesCurr[size_t(randObjNeed)].Get();
    Pickup* bomb = tnt.Get();
    if (!part || !partHolder || !bomb || !details) co_return; // destroyed meanwhile
    const int randMech = DrawOtherHolder(randObjNeed, int(mechesCurr.size()));
    eng::Log::Info("randMechdontOccupied = " + std::to_string(randMech));
    eng::Ref<MechHeader> tntHolderRef = mechesCurr[size_t(randMech)];
    // The callbacks run later, when a hand takes an item, so they hold Refs and test them before
    // use. randObjNeed is captured as a plain position, so the current lists must not change
    // between the draw and the delivery.
    eng::Ref<MechHeader> partHolderRef = partHolder;
    eng::Ref<Pickup> partRef = part, bombRef = bomb;
    HandOver(details.Get(), part, rand,
             eng::WeakCallback(this,
                               [partHolderRef, partRef, randObjNeed, rand](ButtonPuzzle& self) {
                                   if (!partHolderRef || !partRef) return;
                                   self.TrueDetails(partHolderRef.Get(), partRef.Get(), randObjNeed);
                                   self.SetMech(partHolderRef.Get(), partRef.Get(), true);
                                   self.ArmButton(true, rand);
                               }),
             bomb, true, eng::WeakCallback(this, [tntHolderRef, bombRef, rand](ButtonPuzzle& self) {
                 MechHeader* target = tntHolderRef.Get();
                 if (!bombRef || !target) return;
                 self.SetMech(target, bombRef.Get(), false);
                 self.TntDitanete(target, bombRef.Get());
                 self.ArmButton(false, rand);
             }));
}

// The callback re-enters SetMech with the same item and holder instead of keeping the podium
// state, so each new attempt reads _state as it is then. The TNT passes needCheckState as false,
// the part as true.
void ButtonPuzzle::SetMech(MechHeader* holder, Pickup* item, bool needCheckState) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> itemRef = item;
    AimForState(mechStates, _state, holder, item, needCheckState, _onStartStateChange, _onStateChanged,
                eng::WeakCallback(this, [holderRef, itemRef, needCheckState](ButtonPuzzle& self) {
                    if (holderRef && itemRef) self.SetMech(holderRef.Get(), itemRef.Get(), needCheckState);
                }));
}

void ButtonPuzzle::TrueDetails(MechHeader* holder, Pickup* part, int id) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> partRef = part;
    PrepareDelivery(holder, part, eng::WeakCallback(this, [holderRef, partRef, id](ButtonPuzzle& self) {
                        if (holderRef && partRef) self.Deliver(holderRef.Get(), partRef.Get(), id);
                    }));
}

void ButtonPuzzle::Deliver(MechHeader* holder, Pickup* part, int id) {
    // The qualified name is needed: inside the class a plain Deliver finds this method and not the
    // shared function. A false result starts no deal.
    if (parts_puzzle::Deliver(*this, Lists(), holder, part, id, true)) StartDeal();
}

// Explode takes no arguments, so the part it throws out need not come from the holder the TNT was
// carried to.
void ButtonPuzzle::TntDitanete(MechHeader* holder, Pickup* tntItem) {
    PrepareExplosion(holder, tntItem, eng::WeakCallback(this, &ButtonPuzzle::Explode));
}

void ButtonPuzzle::Explode() {
    Blast(tnt.Get(), explosive.Get(), this);
    // The first fitted part is thrown out and is missing again.
    const std::vector<MechHeader*> filled = FilledHolders(Lists());
    // Nothing may be fitted yet, and front() on an empty vector is undefined. Emptying comes
    // before StartDeal so that the next draw can include the part thrown out.
    if (!filled.empty()) Empty(Lists(), filled.front());
    StartDeal();
}

// partSide is the side drawn in Spawn. With the part on side 0 (red) and the part taken, the red
// hand is busy and the blue button is armed; if the TNT was taken instead, the blue hand is busy
// and the red button is armed.
void ButtonPuzzle::ArmButton(bool partTaken, int partSide) {
    const bool red = OtherHandIsRed(partTaken, partSide);
    VariableButton* button = red ? redBtn.Get() : blueBtn.Get();
    eng::MeshRenderer* mesh = red ? redBtnMesh.Get() : blueBtnMesh.Get();
    eng::Material* material = red ? redHandMaterial.Get() : blueHandMaterial.Get();
    if (button) button->TriggerRefresh();
    if (mesh && material) mesh->SetSharedMaterial(material);
}

void ButtonPuzzle::Rotate(bool clockwise) {
    if (_isRotate) return;
    if (!podium) return;
    // This hook runs before the turn begins, its partner after the new state is stored. Both may
    // be empty, and calling an empty std::function throws, hence the tests.
    if (_onStartStateChange) _onStartStateChange();
    _isRotate = true;
    TurnPodium(podium.Get(), clockwise, eng::WeakCallback(this, [clockwise](ButtonPuzzle& self) {
                   // The state and the flag are updated before the hook runs, so a SetMech called
                   // from it sees the new state, and a Rotate called from it is not ignored.
                   self._state = TurnedState(self._state, clockwise);
                   self._isRotate = false;
                   if (self._onStateChanged) self._onStateChanged();
               }));
}

// forcedBlock is a flag and not a count: one UnBlock undoes any number of Block calls on the item.
void ButtonPuzzle::Block(Pickup* item) {
    if (item) item->forcedBlock = true;
}

void ButtonPuzzle::UnBlock(Pickup* item) {
    if (item) item->forcedBlock = false;
}

// Lists the designer data and the operations by name; a new designer field needs its own line here
// to be reflected.
ENG_REFLECT(ButtonPuzzle, eng::Component) {
    ENG_FIELD(blueBtn);
    ENG_FIELD(redBtn);
    ENG_FIELD(blueBtnMesh);
    ENG_FIELD(redBtnMesh);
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
    ENG_METHOD(Rotate);
    ENG_METHOD(Block);
    ENG_METHOD(UnBlock);
}

} // namespace game
