/*
 * Lays out, orders, hit-tests and draws the interface of one world. UpdateLayout keeps a flat plan
 * of the hierarchy, rebuilt when the structure changes, and BuildOrder turns it into sorted layers
 * of entries on every layout. RaycastAll reads these entries from last to first, and BuildDrawList
 * reads them from first to last to emit quads. OnInput lays out before events are processed;
 * drawing lays out once more, so both work on fresh positions.
 */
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

// Drops dead references on the way and keeps the order of registration, which decides which event
// system CurrentEventSystem returns when several are active.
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

// Rectangles that do not meet give a width or height of 0 instead of a negative one: 0..10 and
// 20..30 give x = 20 with width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InsideRect(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// Any comparison other than equal and not equal means no stencil test; ref is filled in either
// way.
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

// Defined here, where GlyphAtlas is a complete type, as deleting it through the unique pointer
// needs.
UiModule::~UiModule() = default;

UiModule* UiModule::Install(World& world) {
    if (UiModule* existing = world.GetModule<UiModule>()) return existing;
    return world.AddModule<UiModule>();
}

UiModule* UiModule::Of(const World* world) { return world ? world->GetModule<UiModule>() : nullptr; }

// ---- registration -------------------------------------------------------------

void UiModule::RegisterCanvas(Canvas* c) {
    AddOnce(_canvases, c);
    // Makes LayoutIsCurrent fail, so a ray cast later in the same step lays out again with the new
    // set of canvases.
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
    // Events are aimed by ray casts, which need the positions and draw order of this step.
    UpdateLayout();
    if (EventSystem* es = CurrentEventSystem()) es->Process();
}

bool UiModule::LayoutIsCurrent() const {
    if (_planWorld && _planWorld->StructureSerial() != _planSerial) return false; // something came or went
    // The size is compared too because BuildDrawList may have laid out for a target of another
    // size than the screen; the next ray cast then lays out again for the screen.
    return !_dirty && _layoutStep == World::StepSerial() && _layoutWidth == Screen::Width() &&
           _layoutHeight == Screen::Height();
}

// ---- layout -------------------------------------------------------------------

void UiModule::UpdateLayout() { UpdateLayout(Screen::Width(), Screen::Height()); }

void UiModule::UpdateLayout(int screenWidth, int screenHeight) {
    _layoutStep = World::StepSerial();
    _layoutWidth = screenWidth;
    _layoutHeight = screenHeight;
    // Cleared before the work, not after it, so a canvas registered by a control's callback during
    // this layout marks it stale again.
    _dirty = false;
    std::vector<Canvas*>& roots = _roots;
    roots.clear();
    for (const auto& r : _canvases)
        if (r && r->IsActiveAndEnabled() && r->IsRootCanvas()) roots.push_back(r.Get());
    // Comes first because the layout groups run below are taken from the plan. The root rectangles
    // are then set before the groups that divide them.
    if (!PlanIsCurrent(roots)) BuildPlan(roots);
    for (Canvas* c : roots)
        c->ApplyRootRect(screenWidth, screenHeight);
    for (const auto& groups : _planLayoutGroups)
        LayoutRebuilder::RunGroups(groups);
    // Controls show their state and place their parts (slider fills) before positions are written.
    // By index: a control's callback may add or remove controls (this frame may then miss one).
    for (size_t i = 0; i < _selectables.size(); ++i)
        if (Selectable* s = _selectables[i].Get(); s && s->IsActiveAndEnabled()) s->UpdateVisualState();
    // A control's callback may have changed the hierarchy meanwhile.
    if (!PlanIsCurrent(roots)) BuildPlan(roots);
    BuildOrder();
}

// ---- the walk's plan ----------------------------------------------------------

bool UiModule::PlanIsCurrent(const std::vector<Canvas*>& roots) const {
    if (roots != _planRoots) return false;
    if (roots.empty()) return true;
    const World* world = roots.front()->GetGameObject()->GetWorld();
    // Checked first: the plan's pointers are only good while nothing came or went.
    if (world != _planWorld || world->StructureSerial() != _planSerial) return false;
    // overrideSorting decides whether a canvas gets a layer of its own, so a plan made with
    // another value has the wrong layers.
    for (const auto& [canvas, overrides] : _planCanvases)
        if (canvas->overrideSorting != overrides) return false;
    return true;
}

// Flattens each layer's objects into _planNodes, parents before children. The plan holds what is
// there and where it belongs; alpha, sizes and sorting orders are read later by BuildOrder, so
// changing those needs no new plan.
void UiModule::BuildPlan(const std::vector<Canvas*>& roots) {
    _planRoots = roots;
    _planWorld = roots.empty() ? nullptr : roots.front()->GetGameObject()->GetWorld();
    _planSerial = _planWorld ? _planWorld->StructureSerial() : 0;
    _planNodes.clear();
    _planGroups.clear();
    _planLayers.clear();
    _planCanvases.clear();
    _planLayoutGroups.assign(roots.size(), {});
    for (size_t i = 0; i < roots.size(); ++i)
        LayoutRebuilder::CollectGroups(roots[i]->GetTransform(), _planLayoutGroups[i]);
    std::vector<Canvas*> pending = roots;
    // Canvases that override sorting are found while walking and become layers of their own.
    for (size_t i = 0; i < pending.size(); ++i) {
        PlanLayer layer;
        layer.canvas = pending[i];
        layer.order = HierarchyPath(pending[i]->GetTransform());
        Transform* parent = pending[i]->GetTransform()->GetParent();
        // The walk starts at the canvas itself, so the groups on the objects above it have to be
        // gathered separately.
        CanvasGroup::Collect(parent ? parent->GetGameObject() : nullptr, layer.groupsAbove);
        layer.begin = uint32_t(_planNodes.size());
        std::vector<Canvas*> nested;
        PlanObject(pending[i]->GetTransform(), true, nested);
        layer.end = uint32_t(_planNodes.size());
        _planLayers.push_back(std::move(layer));
        pending.insert(pending.end(), nested.begin(), nested.end());
    }
}

// Adds t and its active descendants to the plan. Of several graphics or rectangle masks on one
// object, the first enabled one counts.
void UiModule::PlanObject(Transform* t, bool isLayerRoot, std::vector<Canvas*>& nested) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy()) return;
    PlanNode node;
    node.groupsBegin = uint32_t(_planGroups.size());
    for (const auto& owned : go->Components()) {
        auto [g, r, canvas, group, m, m2] =
            component_detail::CastAll<Graphic, RectTransform, Canvas, CanvasGroup, Mask, RectMask2D>(
                owned.get());
        if (g) {
            if (!node.graphic && g->IsActiveAndEnabled()) node.graphic = g;
        } else if (r) {
            if (!node.rect) node.rect = r;
        } else if (canvas) {
            if (isLayerRoot || !canvas->IsActiveAndEnabled()) continue;
            _planCanvases.emplace_back(canvas, canvas->overrideSorting);
            if (canvas->overrideSorting) {
                nested.push_back(canvas);
                // This object will be planned again as the root of its own layer, so the groups
                // already added for it are taken back and neither it nor its children join the
                // current layer.
                _planGroups.resize(node.groupsBegin);
                return;
            }
        } else if (group) {
            if (group->IsActiveAndEnabled()) _planGroups.push_back(group);
        } else if (m) {
            if (m->IsActiveAndEnabled()) node.mask = m;
        } else if (m2) {
            if (!node.rectMask && m2->IsActiveAndEnabled()) node.rectMask = m2;
        }
    }
    // A mask draws its shape with the object's graphic, and CloseNode copies that graphic's entry,
    // so a mask without a graphic must not stay in the plan.
    if (!node.graphic) node.mask = nullptr;
    // Closed before the children are visited, as they append their own groups to the same list.
    node.groupsEnd = uint32_t(_planGroups.size());
    // An index and not a reference, because the children's push_back can move the nodes.
    const size_t index = _planNodes.size();
    _planNodes.push_back(node);
    for (Transform* child : t->Children())
        PlanObject(child, false, nested);
    // One past the last descendant. For a root with children A and C, where A has a child B, the
    // order is root, A, B, C and the ends are 4, 3, 3, 4.
    _planNodes[index].end = uint32_t(_planNodes.size());
}

// ---- draw order ---------------------------------------------------------------

void UiModule::BuildOrder() {
    _maskNodes.clear();
    // The layers' lists are filled again in place, keeping their memory from frame to frame.
    _layers.resize(_planLayers.size());
    for (size_t i = 0; i < _planLayers.size(); ++i) {
        const PlanLayer& pl = _planLayers[i];
        Layer& layer = _layers[i];
        layer.entries.clear();
        layer.canvas = pl.canvas;
        layer.sortingOrder = pl.canvas->sortingOrder;
        layer.order = pl.order;
        // Only alpha and ray-cast blocking come from the objects above the layer; clips and masks
        // around a canvas that overrides sorting are not handed on to it.
        VisitState st;
        CanvasGroup::State groups = CanvasGroup::Evaluate(pl.groupsAbove);
        st.alpha = groups.alpha;
        st.blocksRaycasts = groups.blocksRaycasts;
        FillLayer(pl, st, layer);
    }
    // A handful of layers: an insertion sort, stable like the order needs and without a buffer a frame.
    auto before = [](const Layer& a, const Layer& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.order < b.order;
    };
    for (size_t i = 1; i < _layers.size(); ++i)
        for (size_t j = i; j > 0 && before(_layers[j], _layers[j - 1]); --j)
            std::swap(_layers[j], _layers[j - 1]);
}

void UiModule::FillLayer(const PlanLayer& pl, VisitState root, Layer& layer) {
    // The nodes are in walk order, each with the end of its subtree: one loop, with a stack of the
    // nodes still open above the current one, instead of a call per object.
    _open.clear();
    // Room for every node: a node's state is made in place from its parent's, which must not move.
    _open.reserve(pl.end - pl.begin);
    for (uint32_t index = pl.begin; index < pl.end; ++index) {
        // Closes the nodes whose subtree has ended, innermost first. In the order root, A, B, C,
        // reaching C at index 3 closes B and then A, while the root stays open.
        while (!_open.empty() && _open.back().end <= index)
            CloseNode(layer);
        const PlanNode& node = _planNodes[index];
        OpenNode& open =
            _open.emplace_back(node.end, node.mask != nullptr, 0u, _open.empty() ? root : _open.back().st);
        VisitState& st = open.st;
        // A parent alpha of 0.5 and a group alpha of 0.8 give 0.4; with ignoreParentGroups the
        // result is 0.8. The object's own groups count for its own graphic too.
        for (uint32_t i = node.groupsBegin; i < node.groupsEnd; ++i) {
            const CanvasGroup* group = _planGroups[i];
            if (group->ignoreParentGroups) st.alpha = 1.0f, st.blocksRaycasts = true;
            st.alpha *= Mathf::Clamp01(group->alpha);
            st.blocksRaycasts = st.blocksRaycasts && group->blocksRaycasts;
        }
        Vector2 size = st.parentSize;
        if (RectTransform* rt = node.rect) {
            // The layer's first node has no parent on the stack, so it is placed without one being
            // passed in. The others get the size and pivot just worked out for their parent, which
            // saves looking them up.
            if (index == pl.begin) {
                rt->SyncLocalPosition();
                size = rt->GetSize();
            } else {
                size = rt->SyncLocalPosition(st.parentHasRect, st.parentSize, st.parentPivot);
            }
            st.parentSize = size;
            st.parentPivot = rt->pivot;
        }
        // A node without a rectangle passes on the old size, but this flag tells its children that
        // their direct parent has none.
        st.parentHasRect = node.rect != nullptr;

        // The index the graphic's entry is about to get. CloseNode reads it only for masks, which
        // have a graphic by the plan's rule.
        open.graphicEntry = uint32_t(layer.entries.size());
        // The entry takes the state before this node's own masks are added below, so a mask clips
        // its descendants and not its own graphic.
        if (Graphic* graphic = node.graphic) {
            Entry& e = layer.entries.emplace_back();
            e.graphic = graphic;
            e.alpha = st.alpha;
            e.blocksRaycasts = st.blocksRaycasts;
            e.clipped = st.clipped;
            e.clip = st.clip;
            e.maskNode = st.maskNode;
            e.stencilDepth = st.stencilDepth;
            e.writesMask = node.mask != nullptr;
            e.showGraphic = !node.mask || node.mask->showMaskGraphic;
            graphic->SetMaskDepth(st.stencilDepth);
        }
        if (node.rect && node.rectMask) {
            // Placed just now, from its parent's size: no walk up for its screen rectangle.
            Rect r = node.rect->PlacedScreenRect(size);
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
        if (node.mask) {
            // Counts the masks around the descendants: a mask at depth 0 writes 1, and a mask
            // nested in it is at depth 1 and writes 2.
            st.stencilDepth++;
            _maskNodes.push_back({node.rect, st.maskNode});
            st.maskNode = int(_maskNodes.size()) - 1;
        }
    }
    // Nodes that reach the end of the layer are still open here; without this, their masks would
    // get no restore entry.
    while (!_open.empty())
        CloseNode(layer);
}

void UiModule::CloseNode(Layer& layer) {
    const OpenNode& open = _open.back();
    if (open.mask) {
        // After the children, the mask's shape goes back to the stencil value around it.
        Entry e = layer.entries[open.graphicEntry];
        e.kind = Entry::Kind::MaskRestore;
        layer.entries.push_back(e);
    }
    _open.pop_back();
}

// ---- ray casts ----------------------------------------------------------------

bool UiModule::InsideMasks(int node, Vector2 p) const {
    for (; node >= 0; node = _maskNodes[size_t(node)].parent) {
        RectTransform* rt = _maskNodes[size_t(node)].rect.Get();
        if (rt && !rt->ContainsScreenPoint(p)) return false;
    }
    return true;
}

// Returns the hits with the topmost first, by walking the draw order backwards.
std::vector<RaycastResult> UiModule::RaycastAll(Vector2 p) {
    if (!LayoutIsCurrent()) UpdateLayout();
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (const Layer& l : _layers)
        depth += int(l.entries.size());
    for (auto layer = _layers.rbegin(); layer != _layers.rend(); ++layer) {
        for (auto e = layer->entries.rbegin(); e != layer->entries.rend(); ++e) {
            // Counted before any entry is skipped, so depth is the entry's place in the whole draw
            // order. With layers of 3 and 2 entries, the last one drawn gets 4.
            --depth;
            if (e->kind != Entry::Kind::Graphic || !e->blocksRaycasts) continue;
            Graphic* g = e->graphic;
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
    // Has to come before the entries, whose meshes are built with this atlas.
    _glyphs->BeginFrame();
    for (const Layer& l : _layers)
        for (const Entry& e : l.entries)
            EmitEntry(e, out);
}

void UiModule::EmitEntry(const Entry& e, UiDrawList& out) {
    Graphic* g = e.graphic;
    if (!g || !g->IsActiveAndEnabled()) return;
    RectTransform* rt = g->GetRectTransform();
    if (!rt) return;
    const bool restore = e.kind == Entry::Kind::MaskRestore;
    // A restore entry, or a mask with showMaskGraphic off, changes only the stencil and leaves the
    // colours alone.
    const bool colorWrite = !restore && e.showGraphic;
    // Nothing to see and no stencil to write.
    if (!e.writesMask && (e.alpha <= 0.0f || g->GetDrawColor().a <= 0.0f)) return;

    const Transform* t = rt->GetTransform();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    Vector3 lossy = t->GetLossyScale();
    UiMeshContext ctx;
    // The larger of the two axis scales, by size alone: scales of 2 and -3 give 3.
    ctx.pixelScale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
    ctx.glyphs = _glyphs.get();
    UiMesh mesh;
    g->PopulateMesh(mesh, rt->GetRect(), ctx);
    if (mesh.empty()) return;
    // Effects run in component order, each on the mesh the one before it left. A restore entry
    // goes through the same steps, so it covers the same shape its mask wrote.
    for (const auto& c : g->GetGameObject()->Components())
        if (auto* effect = dynamic_cast<BaseMeshEffect*>(c.get()); effect && effect->IsActiveAndEnabled())
            effect->ModifyMesh(mesh);

    StencilOp stencil = StencilOp::None;
    int stencilRef = 0;
    if (e.writesMask) {
        stencil = StencilOp::Write;
        // A mask at depth 1 writes 2 for its children, and its restore entry writes 1 again for
        // whatever follows inside the outer mask.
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
        // Tells whether corners 0 and 2 alone describe the texture rectangle. (0,0), (1,0), (1,1),
        // (0,1) passes; the same picture turned a quarter, (0,0), (0,1), (1,1), (1,0), does not
        // and needs all four.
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
        // The canvas groups' alpha is applied here, after the effects, so it fades what they added
        // as well.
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
