#pragma once
// BridgePazzleMec: the parts puzzle of an animated mechanism with two states.
// One button, recoloured per deal for the hand that did not take the item,
// starts the mechanism's animation (StartAnim); the animation's event ends
// the move and flips the state (ChangeState). The TNT always goes to the
// fixed holder tntMesh. Its penalty depends on the door: open (doorOpened),
// every holder is emptied; closed, the first filled holder whose first
// listed state is the current one. After completion the TNT keeps being
// dealt alone, on the tray once the tray is back.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/puzzle/MechState.h"
#include "game/mechanics/puzzle/PartsPuzzle.h"

namespace eng {
class Animator;
class Material;
class MeshRenderer;
class ParticleSystem;
} // namespace eng

namespace game {

class ActionObject;
class DetailsForPuzzle;
class MechHeader;
class Pickup;
class VariableButton;

class BridgePazzleMec : public eng::Component {
    ENG_TYPE(BridgePazzleMec)
public:
    // The mechanism states in which a holder accepts its part.
    using MechState = game::MechState;

    // Designer data
    eng::Ref<eng::Animator> anim; // the mechanism; its animation event calls ChangeState
    eng::Ref<VariableButton> btn; // starts the mechanism (the wiring calls StartAnim)
    eng::Ref<eng::MeshRenderer> btnMesh;
    eng::Ref<eng::Material> redHandMaterial;
    eng::Ref<eng::Material> blueHandMaterial;
    eng::Ref<eng::Material> disableBtnMaterial; // while no hand may press the button
    std::vector<MechState> mechStates;          // every holder's entry, tntMesh's too
    std::vector<eng::Ref<MechHeader>> meches;
    std::vector<eng::Ref<MechHeader>> mechesCurr;
    std::vector<eng::Ref<Pickup>> objIsNeed;
    std::vector<eng::Ref<Pickup>> objIsNeedCurr;
    eng::Ref<eng::ParticleSystem> explosive;
    eng::Ref<Pickup> tnt;
    eng::Ref<MechHeader> tntMesh; // where the TNT is always carried
    eng::Ref<DetailsForPuzzle> details;
    eng::Ref<ActionObject> action;
    eng::EventList<> OnTntExp;   // TNT with the door open, before anything is emptied
    eng::EventList<> OnClear;    // door open: once per emptied holder
    eng::EventList<> OnClearOne; // door closed: the one holder emptied

    // Lifecycle
    // Holds the mechanism still, gathers the holders and their parts, hides the parts and starts the
    // first deal; with bad designer data it reports it and stays idle.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Starts the mechanism's move unless it runs.
    void StartAnim();
    // The move ended (animation event): the mechanism stops and the state flips.
    void ChangeState();
    void doorOpened() { doorIsOpen = true; }
    void Block(Pickup* item);
    void UnBlock(Pickup* item);
    // One deal; started at the start and after every delivery.
    eng::Routine Spawn();
    // Deals the TNT alone, from the next frame on, once the tray is back.
    eng::Routine SpawnTnt();

    int State() const { return _state; }

private:
    // Deal steps
    void SetMech(MechHeader* holder, Pickup* item, bool needCheckState);
    void TrueDetails(MechHeader* holder, Pickup* part, int id);
    void TntDitanete(MechHeader* holder, Pickup* tntItem);
    void Deliver(MechHeader* holder, Pickup* part, int id);
    void Explode();
    void ArmButton(bool partTaken, int partSide);
    void StartDeal();
    parts_puzzle::Lists Lists() { return {meches, mechesCurr, objIsNeed, objIsNeedCurr}; }

    int _state = 0;
    std::function<void()> _onStartStateChange;
    std::function<void()> _onStateChanged;

public:
    bool doorIsOpen = false;
};

} // namespace game
