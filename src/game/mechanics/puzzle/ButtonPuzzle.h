#pragma once
// ButtonPuzzle: the podium parts puzzle. Holders on a podium each need one
// part. Each deal lays the missing part on one hand's side of the tray and
// the TNT on the other. The hand that takes the part carries it to its
// holder once the podium stands in a state the holder accepts; the other
// hand turns the podium in steps of 90 degrees with its button. The TNT is
// carried to a random empty holder, explodes there and throws the first
// fitted part out again. With no part missing, action.OnComplete fires.
//
// Deal: placed -> in reach -> one item taken (tray leaves, the other hand's
// button armed) -> delivered or exploded -> next deal.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/puzzle/MechState.h"
#include "game/mechanics/puzzle/PartsPuzzle.h"

namespace eng {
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

class ButtonPuzzle : public eng::Component {
    ENG_TYPE(ButtonPuzzle)
public:
    // The podium states in which a holder accepts its part.
    using MechState = game::MechState;

    // Designer data
    eng::Ref<VariableButton> blueBtn; // turns the podium (the wiring says which way)
    eng::Ref<VariableButton> redBtn;
    eng::Ref<eng::MeshRenderer> blueBtnMesh;
    eng::Ref<eng::MeshRenderer> redBtnMesh;
    eng::Ref<eng::Material> redHandMaterial;  // on redBtnMesh once the red button is armed
    eng::Ref<eng::Material> blueHandMaterial; // on blueBtnMesh once the blue button is armed
    eng::Ref<eng::Transform> podium;
    std::vector<MechState> mechStates;
    std::vector<eng::Ref<MechHeader>> meches;     // every holder
    std::vector<eng::Ref<MechHeader>> mechesCurr; // the holders still empty
    std::vector<eng::Ref<Pickup>> objIsNeed;      // each holder's part, in the order of meches
    std::vector<eng::Ref<Pickup>> objIsNeedCurr;  // the missing parts; entry i belongs to mechesCurr[i]
    eng::Ref<eng::ParticleSystem> explosive;
    eng::Ref<Pickup> tnt;
    eng::Ref<DetailsForPuzzle> details;
    eng::Ref<ActionObject> action; // its OnComplete fires when the puzzle is solved

    // Lifecycle
    // Gathers the holders and their parts, hides the parts and starts the first deal; with bad designer
    // data it reports it and stays idle.
    void Start() override;
    // The buttons, podium, TNT, tray and action are set; every active holder below it has a part and a
    // state entry; every entry names a holder and podium states (0 to 3).
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Turns the podium one step (ignored while a turn runs).
    void Rotate(bool clockwise);
    void Block(Pickup* item);
    void UnBlock(Pickup* item);
    // One deal; started at the start and after every delivery.
    eng::Routine Spawn();

    // The podium state, 0 to 3.
    int State() const { return _state; }
    bool IsRotating() const { return _isRotate; }

private:
    // Deal steps
    void SetMech(MechHeader* holder, Pickup* item, bool needCheckState);
    void TrueDetails(MechHeader* holder, Pickup* part, int id);
    void TntDitanete(MechHeader* holder, Pickup* tntItem);
    void Deliver(MechHeader* holder, Pickup* part, int id);
    void Explode();
    // The button of the hand that did not take the item comes back into play.
    void ArmButton(bool partTaken, int partSide);
    void StartDeal();
    parts_puzzle::Lists Lists() { return {meches, mechesCurr, objIsNeed, objIsNeedCurr}; }

    int _state = 0;
    bool _isRotate = false;
    std::function<void()> _onStartStateChange;
    std::function<void()> _onStateChanged;
};

} // namespace game
