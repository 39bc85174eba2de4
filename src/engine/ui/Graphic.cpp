/*
 * Supplies what drawn components share: a default quad over the whole rectangle, the final colour,
 * a material that respects masks, and a hit test. Switching a graphic on or off marks its world's
 * interface module dirty, if there is one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace eng {

ENG_REFLECT(Graphic, eng::Component) {
    ENG_FIELD(color);
    ENG_FIELD(raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    if (UiModule* ui = UiModule::Of(GetGameObject()->GetWorld())) ui->MarkDirty();
}

void Graphic::OnDisable() {
    if (UiModule* ui = UiModule::Of(GetGameObject()->GetWorld())) ui->MarkDirty();
}

// Alpha has three factors: color 0.8, tint 0.5 and fade 0.5 draw at 0.2.
Color Graphic::GetDrawColor() const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * _fadeAlpha};
}

// The component is looked up once and kept; while the reference is empty, each call searches
// again.
RectTransform* Graphic::GetRectTransform() const {
    if (!_rect) _rect = GetComponent<RectTransform>();
    return _rect.Get();
}

// The search starts at the graphic's own object, and a disabled canvas is passed over in favour of
// one further up.
Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// Works on a copy, so the mask values never stick to `material`. Inside two masks the graphic
// draws only where the stencil equals 2; outside masks the material's own stencil settings stay.
UiMaterial Graphic::GetMaterialForRendering() const {
    UiMaterial m = material;
    if (_maskDepth > 0) {
        m.SetInt("_Stencil", _maskDepth);
        m.SetInt("_StencilComp", UiMaterial::CompareEqual);
    }
    return m;
}

UiMeshQuad Graphic::MakeQuad(const Rect& r, Vector2 uvMin, Vector2 uvMax, Color c,
                             std::shared_ptr<const CpuImage> texture) {
    UiMeshQuad q;
    q.pos[0] = {r.x, r.y};
    q.pos[1] = {r.xMax(), r.y};
    q.pos[2] = {r.xMax(), r.yMax()};
    q.pos[3] = {r.x, r.yMax()};
    q.uv[0] = uvMin;
    q.uv[1] = {uvMax.x, uvMin.y};
    q.uv[2] = uvMax;
    q.uv[3] = {uvMin.x, uvMax.y};
    q.color = c;
    q.texture = std::move(texture);
    return q;
}

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiMeshContext&) const {
    mesh.push_back(MakeQuad(rect, {0, 0}, {1, 1}, GetDrawColor(), nullptr));
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

} // namespace eng
