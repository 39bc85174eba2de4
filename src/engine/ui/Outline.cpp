/*
 * Builds a replacement mesh with four offset copies from the inherited AppendCopy first and the
 * original quads last, so ten quads become fifty.
 */
#include "engine/ui/Outline.h"

namespace eng {

ENG_REFLECT(Outline, eng::Shadow) {}

void Outline::ModifyMesh(UiMesh& mesh) const {
    const Vector2 d = effectDistance;
    UiMesh out;
    out.reserve(mesh.size() * 5);
    AppendCopy(mesh, out, {d.x, d.y});
    AppendCopy(mesh, out, {d.x, -d.y});
    AppendCopy(mesh, out, {-d.x, d.y});
    AppendCopy(mesh, out, {-d.x, -d.y});
    out.insert(out.end(), mesh.begin(), mesh.end());
    mesh.swap(out);
}

} // namespace eng
