#pragma once
// BridgePuzzle: the parts puzzle of the bridge rooms. No turning element and
// no buttons: each deal lays the missing part on one hand's side of the
// bridge tray and, on the other side, either the TNT or a copy of a decoy
// part. A chance counter picks the second item: after a TNT deal the TNT
// comes back with chance 1/3, after one decoy with 1/2, after two decoys for
// certain. A delivered decoy drops out of the holder; the TNT throws the
// first fitted part out. With no part missing, action.OnComplete fires.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/puzzle/PartsPuzzle.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class ActionObject;
class DetailsForBridge;
class MechHeader;
class Pickup;

class BridgePuzzle : public eng::Component {
    ENG_TYPE(BridgePuzzle)
public:
    // Designer data
    std::vector<eng::Ref<MechHeader>> meches;     // every holder
    std::vector<eng::Ref<MechHeader>> mechesCurr; // the holders still empty
    std::vector<eng::Ref<Pickup>> objIsNeed;      // each holder's part, in the order of meches
    std::vector<eng::Ref<Pickup>> objIsNeedCurr;  // the missing parts; entry i belongs to mechesCurr[i]
    std::vector<eng::Ref<Pickup>> objDontNeed;    // the decoy templates (kept hidden)
    eng::Ref<eng::ParticleSystem> explosive;
    eng::Ref<Pickup> tnt;
    eng::Ref<DetailsForBridge> details;
    eng::Ref<ActionObject> action; // its OnComplete fires when the puzzle is solved

    // Lifecycle
    // Gathers the holders and their parts, hides the parts and starts the first deal; with bad designer
    // data it reports it and stays idle.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void Block(Pickup* item);
    void UnBlock(Pickup* item);
    // One deal; started at the start and after every delivery.
    eng::Routine Spawn();

    int TntCurChance() const { return tntCurChance; }

private:
    // Deal steps
    void SetMech(MechHeader* holder, Pickup* item);
    void TrueDetails(MechHeader* holder, Pickup* part, int id);
    void DontDetails(MechHeader* holder, Pickup* decoy);
    void TntDitanete(MechHeader* holder, Pickup* tntItem);
    void Deliver(MechHeader* holder, Pickup* part, int id);
    void Reject(MechHeader* holder, Pickup* decoy);
    void Explode();
    void StartDeal();
    parts_puzzle::Lists Lists() { return {meches, mechesCurr, objIsNeed, objIsNeedCurr}; }

    int tntCurChance = 3; // the second item is the TNT when a draw below it is 0
};

} // namespace game
