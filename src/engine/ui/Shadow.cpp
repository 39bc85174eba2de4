/*
 * Puts tinted, shifted copies of a graphic's quads ahead of the originals, so that quads drawn
 * later cover them.
 */
#include "engine/ui/Shadow.h"

namespace eng {

ENG_REFLECT(BaseMeshEffect, eng::Component) {}

ENG_REFLECT(Shadow, eng::BaseMeshEffect) {
    ENG_FIELD(effectColor);
    ENG_FIELD(effectDistance);
    ENG_FIELD(useGraphicAlpha);
}

// source and out must be different meshes, since appending could invalidate the loop.
void Shadow::AppendCopy(const UiMesh& source, UiMesh& out, Vector2 offset) const {
    for (const UiMeshQuad& q : source) {
        UiMeshQuad copy = q;
        for (Vector2& p : copy.pos)
            p += offset;
        copy.color = effectColor;
        // A shadow alpha of 0.5 on a quad with alpha 0.8 gives 0.4.
        if (useGraphicAlpha) copy.color.a *= q.color.a;
        out.push_back(copy);
    }
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    UiMesh out;
    out.reserve(mesh.size() * 2);
    AppendCopy(mesh, out, effectDistance);
    out.insert(out.end(), mesh.begin(), mesh.end());
    mesh.swap(out);
}

} // namespace eng
