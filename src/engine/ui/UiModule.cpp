#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == item; });
}

// Sibling indices from the world's roots down: hierarchy order for ties.
std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (; t; t = t->GetParent()) {
        if (t->GetParent()) {
            path.push_back(t->GetSiblingIndex());
        } else {
            const auto& roots = t->GetGameObject()->GetWorld()->RootObjects();
            auto it = std::find(roots.begin(), roots.end(), t->GetGameObject());
            path.push_back(int(it - roots.begin()));
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InsideRect(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

StencilOp StencilFromMaterial(const UiMaterial& m, int& ref) {
    ref = m.GetInt("_Stencil", 0);
    switch (m.GetInt("_StencilComp", UiMaterial::CompareAlways)) {
    case UiMaterial::CompareEqual:
        return StencilOp::TestEqual;
    case UiMaterial::CompareNotEqual:
        return StencilOp::TestNotEqual;
    default:
        return StencilOp::None;
    }
}

} // namespace

UiModule::UiModule()
    : WorldModule(ModuleRank::Ui)
    , _glyphs(std::make_unique<GlyphAtlas>()) {}

UiModule::~UiModule() = default;

UiModule* UiModule::Install(World& world) {
    if (UiModule* existing = world.GetModule<UiModule>()) return existing;
    return world.AddModule<UiModule>();
}

UiModule* UiModule::Of(const World* world) { return world ? world->GetModule<UiModule>() : nullptr; }

// ---- registration -------------------------------------------------------------

void UiModule::RegisterCanvas(Canvas* c) {
    AddOnce(_canvases, c);
    _dirty = true;
}
void UiModule::UnregisterCanvas(Canvas* c) {
    RemoveFrom(_canvases, c);
    _dirty = true;
}
void UiModule::RegisterEventSystem(EventSystem* e) { AddOnce(_eventSystems, e); }
void UiModule::UnregisterEventSystem(EventSystem* e) { RemoveFrom(_eventSystems, e); }
void UiModule::RegisterSelectable(Selectable* s) { AddOnce(_selectables, s); }
void UiModule::UnregisterSelectable(Selectable* s) { RemoveFrom(_selectables, s); }

EventSystem* UiModule::CurrentEventSystem() const {
    for (const auto& r : _eventSystems)
        if (r && r->IsActiveAndEnabled()) return r.Get();
    return nullptr;
}

// ---- frame --------------------------------------------------------------------

void UiModule::OnInput() {
    Input::BeginFrameOnce();
    UpdateLayout();
    if (EventSystem* es = CurrentEventSystem()) es->Process();
}

bool UiModule::LayoutIsCurrent() const {
    return !_dirty && _layoutStep == World::StepSerial() && _layoutWidth == Screen::Width() &&
           _layoutHeight == Screen::Height();
}

// ---- layout -------------------------------------------------------------------

void UiModule::UpdateLayout() { UpdateLayout(Screen::Width(), Screen::Height()); }

void UiModule::UpdateLayout(int screenWidth, int screenHeight) {
    _layoutStep = World::StepSerial();
    _layoutWidth = screenWidth;
    _layoutHeight = screenHeight;
    _dirty = false;
    std::vector<Canvas*> roots;
    for (const auto& r : _canvases)
        if (r && r->IsActiveAndEnabled() && r->IsRootCanvas()) roots.push_back(r.Get());
    for (Canvas* c : roots)
        c->ApplyRootRect(screenWidth, screenHeight);
    for (Canvas* c : roots)
        LayoutRebuilder::RunGroups(c->GetTransform());
    // Controls show their state and place their parts (slider fills) before positions are written.
    std::vector<Ref<Selectable>> selectables = _selectables;
    for (const auto& s : selectables)
        if (s && s->IsActiveAndEnabled()) s->UpdateVisualState();
    BuildOrder(roots);
}

void UiModule::BuildOrder(const std::vector<Canvas*>& roots) {
    _layers.clear();
    _maskNodes.clear();
    std::vector<Canvas*> pending = roots;
    // Canvases that override sorting are found while visiting and become layers of their own.
    for (size_t i = 0; i < pending.size(); ++i) {
        Canvas* c = pending[i];
        Layer layer;
        layer.canvas = c;
        layer.sortingOrder = c->sortingOrder;
        layer.order = HierarchyPath(c->GetTransform());
        VisitState st;
        Transform* parent = c->GetTransform()->GetParent();
        CanvasGroup::State groups = CanvasGroup::Evaluate(parent ? parent->GetGameObject() : nullptr);
        st.alpha = groups.alpha;
        st.blocksRaycasts = groups.blocksRaycasts;
        std::vector<Canvas*> nested;
        Visit(c->GetTransform(), st, layer, true, nested);
        _layers.push_back(std::move(layer));
        pending.insert(pending.end(), nested.begin(), nested.end());
    }
    std::stable_sort(_layers.begin(), _layers.end(), [](const Layer& a, const Layer& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.order < b.order;
    });
}

void UiModule::Visit(Transform* t, VisitState st, Layer& layer, bool isLayerRoot,
                     std::vector<Canvas*>& nested) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy()) return;
    // One look at each component: this runs for every interface object in every frame.
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    for (const auto& owned : go->Components()) {
        Component* c = owned.get();
        if (auto* g = component_detail::Cast<Graphic>(c)) {
            if (!graphic && g->IsActiveAndEnabled()) graphic = g;
        } else if (auto* r = component_detail::Cast<RectTransform>(c)) {
            if (!rt) rt = r;
        } else if (auto* canvas = component_detail::Cast<Canvas>(c)) {
            if (!isLayerRoot && canvas->IsActiveAndEnabled() && canvas->overrideSorting) {
                nested.push_back(canvas);
                return;
            }
        } else if (auto* group = component_detail::Cast<CanvasGroup>(c)) {
            if (!group->IsActiveAndEnabled()) continue;
            if (group->ignoreParentGroups) st.alpha = 1.0f, st.blocksRaycasts = true;
            st.alpha *= Mathf::Clamp01(group->alpha);
            st.blocksRaycasts = st.blocksRaycasts && group->blocksRaycasts;
        } else if (auto* m = component_detail::Cast<Mask>(c)) {
            if (m->IsActiveAndEnabled()) mask = m;
        } else if (auto* m2 = component_detail::Cast<RectMask2D>(c)) {
            if (!rectMask && m2->IsActiveAndEnabled()) rectMask = m2;
        }
    }
    if (rt) rt->SyncLocalPosition();
    if (!graphic) mask = nullptr; // a mask draws its shape with its own graphic

    size_t graphicEntry = layer.entries.size();
    if (graphic) {
        Entry e;
        e.graphic = graphic;
        e.alpha = st.alpha;
        e.blocksRaycasts = st.blocksRaycasts;
        e.clipped = st.clipped;
        e.clip = st.clip;
        e.maskNode = st.maskNode;
        e.stencilDepth = st.stencilDepth;
        e.writesMask = mask != nullptr;
        e.showGraphic = !mask || mask->showMaskGraphic;
        graphic->SetMaskDepth(st.stencilDepth);
        layer.entries.push_back(e);
    }
    if (rt && rectMask) {
        Rect r = rt->GetScreenRect();
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    if (mask) {
        st.stencilDepth++;
        _maskNodes.push_back({rt, st.maskNode});
        st.maskNode = int(_maskNodes.size()) - 1;
    }
    for (Transform* child : t->Children())
        Visit(child, st, layer, false, nested);
    if (mask) {
        // After the children, the mask's shape goes back to the stencil value around it.
        Entry e = layer.entries[graphicEntry];
        e.kind = Entry::Kind::MaskRestore;
        layer.entries.push_back(e);
    }
}

// ---- ray casts ----------------------------------------------------------------

bool UiModule::InsideMasks(int node, Vector2 p) const {
    for (; node >= 0; node = _maskNodes[size_t(node)].parent) {
        RectTransform* rt = _maskNodes[size_t(node)].rect.Get();
        if (rt && !rt->ContainsScreenPoint(p)) return false;
    }
    return true;
}

std::vector<RaycastResult> UiModule::RaycastAll(Vector2 p) {
    if (!LayoutIsCurrent()) UpdateLayout();
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (const Layer& l : _layers)
        depth += int(l.entries.size());
    for (auto layer = _layers.rbegin(); layer != _layers.rend(); ++layer) {
        for (auto e = layer->entries.rbegin(); e != layer->entries.rend(); ++e) {
            --depth;
            if (e->kind != Entry::Kind::Graphic || !e->blocksRaycasts) continue;
            Graphic* g = e->graphic.Get();
            if (!g || !g->IsActiveAndEnabled() || !g->raycastTarget) continue;
            if (e->clipped && !InsideRect(e->clip, p)) continue;
            if (!InsideMasks(e->maskNode, p) || !g->Raycast(p)) continue;
            RaycastResult r;
            r.gameObject = g->GetGameObject();
            r.graphic = g;
            r.sortingOrder = layer->sortingOrder;
            r.depth = depth;
            r.screenPosition = p;
            hits.push_back(r);
        }
    }
    return hits;
}

// ---- drawing ------------------------------------------------------------------

void UiModule::BuildDrawList(UiDrawList& out, int screenWidth, int screenHeight) {
    // Laid out again: Update, LateUpdate and the tweens have moved things since the input phase.
    UpdateLayout(screenWidth, screenHeight);
    _glyphs->BeginFrame();
    for (const Layer& l : _layers)
        for (const Entry& e : l.entries)
            EmitEntry(e, out);
}

void UiModule::EmitEntry(const Entry& e, UiDrawList& out) {
    Graphic* g = e.graphic.Get();
    if (!g || !g->IsActiveAndEnabled()) return;
    RectTransform* rt = g->GetRectTransform();
    if (!rt) return;
    const bool restore = e.kind == Entry::Kind::MaskRestore;
    const bool colorWrite = !restore && e.showGraphic;
    // Nothing to see and no stencil to write.
    if (!e.writesMask && (e.alpha <= 0.0f || g->GetDrawColor().a <= 0.0f)) return;

    const Transform* t = rt->GetTransform();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    Vector3 lossy = t->GetLossyScale();
    UiMeshContext ctx;
    ctx.pixelScale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
    ctx.glyphs = _glyphs.get();
    UiMesh mesh;
    g->PopulateMesh(mesh, rt->GetRect(), ctx);
    if (mesh.empty()) return;
    for (const auto& c : g->GetGameObject()->Components())
        if (auto* effect = dynamic_cast<BaseMeshEffect*>(c.get()); effect && effect->IsActiveAndEnabled())
            effect->ModifyMesh(mesh);

    StencilOp stencil = StencilOp::None;
    int stencilRef = 0;
    if (e.writesMask) {
        stencil = StencilOp::Write;
        stencilRef = restore ? e.stencilDepth : e.stencilDepth + 1;
    } else {
        stencil = StencilFromMaterial(g->GetMaterialForRendering(), stencilRef);
    }
    for (const UiMeshQuad& q : mesh) {
        UiQuad quad;
        for (int k = 0; k < 4; ++k) {
            Vector4 w = m * Vector4(q.pos[k].x, q.pos[k].y, 0, 1);
            quad.corners[k] = {w.x, w.y};
        }
        bool axisAligned = q.uv[1].y == q.uv[0].y && q.uv[1].x == q.uv[2].x && q.uv[3].x == q.uv[0].x &&
                           q.uv[3].y == q.uv[2].y;
        quad.uvMin = q.uv[0];
        quad.uvMax = q.uv[2];
        if (!axisAligned) {
            quad.hasCornerUvs = true;
            for (int k = 0; k < 4; ++k)
                quad.cornerUvs[k] = q.uv[k];
        }
        quad.color = q.color;
        quad.color.a *= e.alpha;
        quad.texture = q.texture;
        quad.clip = e.clipped;
        quad.clipRect = e.clip;
        quad.stencil = stencil;
        quad.stencilRef = stencilRef;
        quad.colorWrite = colorWrite;
        out.quads.push_back(std::move(quad));
    }
}

} // namespace eng
