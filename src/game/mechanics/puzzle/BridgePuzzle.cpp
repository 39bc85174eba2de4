/*
 * Deals a needed part together with either a decoy or the TNT, round after round, until
 * objIsNeedCurr is empty and the action's OnComplete is raised. The part goes to its own holder,
 * while the other item is aimed at a second holder drawn for it. A delivered part, a rejected
 * decoy and an explosion each lead back to StartDeal, so a path that skips that call ends the
 * dealing. tntCurChance carries over between deals and makes the TNT likelier after each decoy.
 */
#include "game/mechanics/puzzle/BridgePuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Waits.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/puzzle/DetailsForBridge.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/player/Hand.h"

namespace game {

using namespace parts_puzzle;

namespace {
// Value tntCurChance returns to after a TNT deal. The TNT comes when a draw from 0 up to but not
// including tntCurChance gives 0: 1 in 3 at first, 1 in 2 after one decoy, and certain after two,
// when only 0 can be drawn.
constexpr int FullChance = 3;
}

void BridgePuzzle::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    Collect(*this, Lists());
    StartDeal();
}

std::vector<eng::DataIssue> BridgePuzzle::CheckData() const {
    std::vector<eng::DataIssue> issues;
    CheckHolders(*this, nullptr, issues);
    CheckSet(bool(details), "details", "set it to the bridge tray that carries the parts", issues);
    CheckSet(bool(tnt), "tnt", "set it to the TNT dealt beside the parts", issues);
    CheckSet(bool(action), "action", "set it to the object whose OnComplete finishes the puzzle", issues);
    return issues;
}

void BridgePuzzle::StartDeal() { StartCoroutine(Spawn()); }

eng::Routine BridgePuzzle::Spawn() {
    if (objIsNeedCurr.empty()) {
        if (action) action->OnComplete.Invoke();
        co_return;
    }
    co_await eng::WaitWhile([this] { return details && details->move; });

    const int randObjNeed = eng::Random::Range(0, int(objIsNeedCurr.size()));
    // objDontNeed may be empty; the index is used only after the emptiness test below, and without
    // a decoy the deal falls through to the TNT whatever the chance says.
    const int decoyIndex = eng::Random::Range(0, int(objDontNeed.size()));
    const int chance = eng::Random::Range(0, tntCurChance);
    const int rand = eng::Random::Range(0, 2);
    Pickup* part = objIsNeedCurr[size_t(randObjNeed)].Get();
    MechHeader* partHolder = mechesCurr[size_t(randObjNeed)].Get();
    // Tested after the wait, during which any of these may have been destroyed.
    if (!part || !partHolder || !tnt || !details) co_return; // destroyed meanwhile
    const int randMech = DrawOtherHolder(randObjNeed, int(mechesCurr.size()));
    eng::Ref<MechHeader> partHolderRef = partHolder, otherHolderRef = mechesCurr[size_t(randMech)];
    eng::Ref<Pickup> partRef = part;
    // Shared by both kinds of deal, since the needed part is handled the same way whatever lies
    // beside it.
    auto takePart = eng::WeakCallback(this, [partHolderRef, partRef, randObjNeed](BridgePuzzle& self) {
        if (!partHolderRef || !partRef) return;
        self.TrueDetails(partHolderRef.Get(), partRef.Get(), randObjNeed);
        self.SetMech(partHolderRef.Get(), partRef.Get());
    });

    Pickup* decoyTemplate = objDontNeed.empty() ? nullptr : objDontNeed[size_t(decoyIndex)].Get();
    if (chance != 0 && decoyTemplate) {
        // Decoy deal: a fresh copy, tinted like a part; delivered, it only drops out of the holder.
        --tntCurChance;
        // The template stays in objDontNeed for later deals; the copy is what gets blocked and
        // dropped in Reject.
        Pickup* decoy = eng::Instantiate(decoyTemplate, decoyTemplate->GetTransform());
        if (!decoy) co_return;
        eng::Ref<Pickup> decoyRef = decoy;
        HandOver(details.Get(), part, rand, takePart, decoy, false,
                 eng::WeakCallback(this, [otherHolderRef, decoyRef](BridgePuzzle& self) {
                     if (!otherHolderRef || !decoyRef) return;
                     self.SetMech(otherHolderRef.Get(), decoyRef.Get());
                     self.DontDetails(otherHolderRef.Get(), decoyRef.Get());
                 }));
        co_return;
    }
    tntCurChance = FullChance;
    eng::Ref<Pickup> bombRef = tnt;
    HandOver(details.Get(), part, rand, takePart, tnt.Get(), true,
             eng::WeakCallback(this, [otherHolderRef, bombRef](BridgePuzzle& self) {
                 if (!otherHolderRef || !bombRef) return;
                 self.SetMech(otherHolderRef.Get(), bombRef.Get());
                 self.TntDitanete(otherHolderRef.Get(), bombRef.Get());
             }));
    if (explosive) explosive->GetGameObject()->SetActive(false);
}

void BridgePuzzle::SetMech(MechHeader* holder, Pickup* item) { Aim(holder, item); }

void BridgePuzzle::TrueDetails(MechHeader* holder, Pickup* part, int id) {
    // The same holder can be drawn in several deals, so listeners left from an earlier one are
    // dropped before this delivery is prepared.
    holder->OnHandStopMove.RemoveAllListeners();
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> partRef = part;
    PrepareDelivery(holder, part, eng::WeakCallback(this, [holderRef, partRef, id](BridgePuzzle& self) {
                        if (holderRef && partRef) self.Deliver(holderRef.Get(), partRef.Get(), id);
                    }));
}

void BridgePuzzle::Deliver(MechHeader* holder, Pickup* part, int id) {
    // A true result asks for the next deal. Completion is also reached this way, because it is
    // Spawn that tests whether any needed part is left.
    if (parts_puzzle::Deliver(*this, Lists(), holder, part, id, false)) StartDeal();
}

void BridgePuzzle::DontDetails(MechHeader* holder, Pickup* decoy) {
    holder->OnHandStopMove.RemoveAllListeners();
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> decoyRef = decoy;
    // PutIn then seats the decoy at the holder's origin, from where it falls away, and sends the hand home.
    PrepareDelivery(holder, decoy, eng::WeakCallback(this, [holderRef, decoyRef](BridgePuzzle& self) {
                        if (holderRef && decoyRef) self.Reject(holderRef.Get(), decoyRef.Get());
                    }));
}

// Ends a decoy's delivery: the decoy is blocked, the holder is set to not complete, and the hand,
// if one is connected, lets go. The lists of needed parts are not touched, so the part offered
// beside the decoy can be drawn again in the next deal.
void BridgePuzzle::Reject(MechHeader* holder, Pickup* decoy) {
    decoy->forcedBlock = true;
    decoy->TriggerComplete(false);
    holder->TriggerComplete(false);
    // The carrying hand is the one at the holder: it lets the decoy fall with its physics on.
    if (Hand* hand = holder->ConnectedHand()) hand->FallItem(decoy->GetComponent<eng::Rigidbody>());
    StartDeal();
}

void BridgePuzzle::TntDitanete(MechHeader* holder, Pickup* tntItem) {
    PrepareExplosion(holder, tntItem, eng::WeakCallback(this, &BridgePuzzle::Explode));
}

// An explosion costs at most one seated part, the one in the first filled holder. With no holder
// filled, front() would have nothing to return, hence the test; the next deal starts either way.
void BridgePuzzle::Explode() {
    Blast(tnt.Get(), explosive.Get(), this);
    const std::vector<MechHeader*> filled = FilledHolders(Lists());
    if (!filled.empty()) Empty(Lists(), filled.front());
    StartDeal();
}

void BridgePuzzle::Block(Pickup* item) {
    if (item) item->forcedBlock = true;
}

void BridgePuzzle::UnBlock(Pickup* item) {
    if (item) item->forcedBlock = false;
}

ENG_REFLECT(BridgePuzzle, eng::Component) {
    ENG_FIELD(meches);
    ENG_FIELD(mechesCurr);
    ENG_FIELD(objIsNeed);
    ENG_FIELD(objIsNeedCurr);
    ENG_FIELD(objDontNeed);
    ENG_FIELD(explosive);
    ENG_FIELD(tnt);
    ENG_FIELD(details);
    ENG_FIELD(action);
    ENG_FIELD(tntCurChance);
    ENG_METHOD(Block);
    ENG_METHOD(UnBlock);
}

} // namespace game
