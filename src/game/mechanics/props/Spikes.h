#pragma once
// Spikes: a puzzle of turning pieces that must all stand at one angle about
// z. The pieces are shuffled once when the puzzle starts (the last keeps its
// rotation); the room's controls select a piece and force-complete it, and
// the piece's own completion turns it and reports back through CheckObj with
// its index. A piece is right only when its world Euler z equals
// completedAngle exactly: turns are made from the read-back angles, never by
// stacking rotations, so quarter turns stay exact however many there are.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class Spikes : public eng::Component {
    ENG_TYPE(Spikes)
public:
    // Designer data
    std::vector<eng::Ref<ActionObject>> actionObjects; // the turning pieces
    int currIdObj = 0;                                 // the selected piece
    eng::Ref<eng::Material> selectMaterial;            // on the selected piece
    eng::Ref<eng::Material> mainMaterial;              // on an unselected piece
    eng::Ref<eng::Material> compliteMaterial;          // on a piece's first child while it is right
    eng::Ref<eng::Material> UnCompliteMaterial;        // on that child while it is not
    float completedAngle = 180.0f;                     // degrees about z at which a piece is right
    eng::EventList<> OnAllComplete;
    eng::EventList<> OnNotAllComplete;
    std::vector<bool> isComplites; // per piece, made at start
    std::vector<int> randRotate{90, 0, -90};

    // Lifecycle
    // Shuffles every piece but the last and selects the first.
    void Start() override;
    // No pieces, an empty piece, no angles to draw from.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void NextObj();
    void SelectLastObj();
    // Force-completes the selected piece (its completion turns it and calls CheckObj).
    void RotateObj();
    // Tweens every piece, the last included, to a drawn angle in 1 s; none is right afterwards.
    void RotateRandomTween();
    // Whether piece `index` is right, and what follows for the puzzle.
    void CheckObj(int index);

private:
    void RotateRandom();
    void SelectObj();
    void UnSelectObj();
    void Show(int index, eng::Material* material) const;
    bool IsRight(int index) const;
    float AngleZ(int index) const;
    int DrawAngle() const;
    eng::Routine NotAllCompleteLater(float seconds);

    eng::DataVerdict _data;
};

} // namespace game
