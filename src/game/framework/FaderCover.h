#pragma once
// FaderCover: the dark surface of the fader, drawn over the whole screen
// except a star-shaped hole that follows the transition figure's position,
// scale and turn. At scale 0 the hole is closed and the screen is covered; at
// the fader's open scale it lies beyond the screen's corners and nothing is
// drawn. Put it on a full-screen object of the fader's canvas.

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace eng {
class Transform;
}

namespace game {

class FaderCover : public eng::Graphic {
    ENG_TYPE(FaderCover)
public:
    // The transition figure whose pose shapes the hole.
    eng::Ref<eng::Transform> figure;
    // Tip radius of the star at the figure's scale 1, in the figure's units.
    float holeRadius = 60.0f;
    // Radius of the star's inner corners relative to its tips.
    float innerRatio = 0.5f;
    int points = 5;

    void PopulateMesh(eng::UiMesh& mesh, const eng::Rect& rect, const eng::UiMeshContext& ctx) const override;
};

} // namespace game
