#pragma once
// Shadow: a copy of the graphic's mesh in effectColor, offset by
// effectDistance, drawn behind it. With useGraphicAlpha the copy also takes
// the graphic's own alpha.

#include "engine/core/Color.h"
#include "engine/ui/BaseMeshEffect.h"

namespace eng {

class Shadow : public BaseMeshEffect {
    ENG_TYPE(Shadow)
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    void SetEffectColor(Color c) { effectColor = c; }
    void SetEffectDistance(Vector2 d) { effectDistance = d; }
    void ModifyMesh(UiMesh& mesh) const override;

protected:
    // Appends a tinted copy of `source` moved by `offset`.
    void AppendCopy(const UiMesh& source, UiMesh& out, Vector2 offset) const;
};

} // namespace eng
