#pragma once
// CogwhellPuzzle: the podium parts puzzle turned by one button, recoloured
// per deal for the hand that did not take the item. The TNT empties every
// holder, force-completing actionOnTnt once per holder, and the puzzle starts
// over. Once solved, the button turns blue and force-completes actionOnRotate.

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

class CogwhellPuzzle : public eng::Component {
    ENG_TYPE(CogwhellPuzzle)
public:
    // The podium states in which a holder accepts its part.
    using MechState = game::MechState;

    // Designer data
    eng::Ref<VariableButton> btn; // turns the podium (the wiring says which way)
    eng::Ref<eng::MeshRenderer> btnMesh;
    eng::Ref<eng::Material> redHandMaterial;
    eng::Ref<eng::Material> blueHandMaterial;
    eng::Ref<eng::Transform> podium;
    std::vector<MechState> mechStates;
    std::vector<eng::Ref<MechHeader>> meches;
    std::vector<eng::Ref<MechHeader>> mechesCurr;
    std::vector<eng::Ref<Pickup>> objIsNeed;
    std::vector<eng::Ref<Pickup>> objIsNeedCurr;
    eng::Ref<eng::ParticleSystem> explosive;
    eng::Ref<Pickup> tnt;
    eng::Ref<DetailsForPuzzle> details;
    eng::Ref<ActionObject> action;
    eng::Ref<ActionObject> actionOnRotate; // driven by the button once solved
    eng::Ref<ActionObject> actionOnTnt;    // completed once per holder the TNT empties

    // Lifecycle
    // Gathers the holders and their parts, hides the parts and starts the first deal; with bad designer
    // data it reports it and stays idle.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Turns the podium one step (ignored while a turn runs).
    void Rotate(bool clockwise);
    void Block(Pickup* item);
    void UnBlock(Pickup* item);
    // One deal; started at the start and after every delivery.
    eng::Routine Spawn();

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
    bool _isRotate = false;
    std::function<void()> _onStartStateChange;
    std::function<void()> _onStateChanged;
};

} // namespace game
