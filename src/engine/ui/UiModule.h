#pragma once
// UiModule: the interface system of a world. It keeps the canvases, event
// systems and selectables that are enabled, lays every canvas out (canvas
// scaling, layout groups, rectangles), runs the current event system in the
// input phase, answers ray casts, and hands the renderer the frame's quads
// (it is the world's IUiDrawSource).
//
// Layout runs at the start of the input phase (so pointer events see this
// frame's rectangles) and again when the renderer asks for the quads. The
// first canvas, event system or control enabled in a world installs it.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"

namespace eng {

class Canvas;
class EventSystem;
class GlyphAtlas;
class Graphic;
class LayoutGroup;
class Mask;
class RectMask2D;
class RectTransform;
class Selectable;
class Transform;
class World;

class UiModule : public WorldModule, public IUiDrawSource {
public:
    UiModule();
    ~UiModule() override;

    // Setup
    // The world's module, added first if it has none.
    static UiModule* Install(World& world);
    // The world's module, or nullptr.
    static UiModule* Of(const World* world);

    // Layout
    // Lays out every canvas now for the current screen.
    void UpdateLayout();
    void UpdateLayout(int screenWidth, int screenHeight);
    // Something drawn appeared or went; the next ray cast lays out first.
    void MarkDirty() { _dirty = true; }

    // Ray casts
    // Every graphic under the screen point that takes rays, topmost first (reverse draw order).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // Event systems and selectables
    // The event system that runs (the first enabled one), or nullptr.
    EventSystem* CurrentEventSystem() const;
    const std::vector<Ref<Selectable>>& Selectables() const { return _selectables; }

    GlyphAtlas& Glyphs() { return *_glyphs; }

    // Registration (the components call these when enabled and disabled)
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    void RegisterEventSystem(EventSystem* e);
    void UnregisterEventSystem(EventSystem* e);
    void RegisterSelectable(Selectable* s);
    void UnregisterSelectable(Selectable* s);

    // WorldModule
    void OnInput() override;
    // IUiDrawSource
    void BuildDrawList(UiDrawList& out, int screenWidth, int screenHeight) override;

private:
    struct Entry {
        enum class Kind { Graphic, MaskRestore };
        Kind kind = Kind::Graphic;
        // Raw: the entries are laid out again before use once anything came or went (LayoutIsCurrent).
        Graphic* graphic = nullptr;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;
        int maskNode = -1;    // innermost enclosing mask, for ray casts
        int stencilDepth = 0; // masks around it
        bool writesMask = false;
        bool showGraphic = true;
    };
    struct Layer {
        Ref<Canvas> canvas;
        int sortingOrder = 0;
        std::vector<int> order; // sibling path, for ties
        std::vector<Entry> entries;
    };
    struct MaskNode {
        Ref<RectTransform> rect;
        int parent = -1;
    };
    struct VisitState {
        Rect clip;
        // The parent's rectangle, so each rectangle is placed from its parent's size without walking up.
        Vector2 parentSize{0, 0}, parentPivot{0, 0};
        float alpha = 1.0f;
        int maskNode = -1;
        int stencilDepth = 0;
        bool blocksRaycasts = true;
        bool clipped = false;
        bool parentHasRect = false;
    };
    // What the walk of the canvases found on each active object, kept while the world's hierarchy keeps
    // its shape (World::StructureSerial): the frame's layout then reads only the interface's own
    // components, not every component of every object.
    struct PlanNode {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        Mask* mask = nullptr; // only with a graphic: a mask draws its shape with it
        RectMask2D* rectMask = nullptr;
        uint32_t groupsBegin = 0, groupsEnd = 0; // its enabled canvas groups, in _planGroups
        uint32_t end = 0;                        // one past the last node below it
    };
    // A node of the layer being filled whose subtree is not done yet.
    struct OpenNode {
        OpenNode(uint32_t end, bool mask, uint32_t graphicEntry, const VisitState& st)
            : end(end)
            , mask(mask)
            , graphicEntry(graphicEntry)
            , st(st) {}
        uint32_t end = 0;
        bool mask = false;
        uint32_t graphicEntry = 0; // its mask's entry, restored after the subtree
        VisitState st;             // what its children start from
    };
    struct PlanLayer {
        Canvas* canvas = nullptr;
        std::vector<int> order;
        CanvasGroup::Chain groupsAbove; // the enabled groups above its canvas
        uint32_t begin = 0, end = 0;    // its nodes
    };

    bool LayoutIsCurrent() const;
    bool PlanIsCurrent(const std::vector<Canvas*>& roots) const;
    void BuildPlan(const std::vector<Canvas*>& roots);
    void PlanObject(Transform* t, bool isLayerRoot, std::vector<Canvas*>& nested);
    void BuildOrder();
    void FillLayer(const PlanLayer& pl, VisitState root, Layer& layer);
    void CloseNode(Layer& layer);
    void EmitEntry(const Entry& e, UiDrawList& out);
    bool InsideMasks(int node, Vector2 p) const;

    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<EventSystem>> _eventSystems;
    std::vector<Ref<Selectable>> _selectables;
    std::vector<Layer> _layers;
    std::vector<MaskNode> _maskNodes;
    std::vector<OpenNode> _open; // FillLayer's stack, kept to reuse its memory
    std::vector<PlanNode> _planNodes;
    std::vector<CanvasGroup*> _planGroups;
    std::vector<PlanLayer> _planLayers;
    std::vector<Canvas*> _planRoots;
    std::vector<Canvas*> _roots;                         // this layout's, kept to reuse its memory
    std::vector<std::pair<Canvas*, bool>> _planCanvases; // canvases met inside layers, and overrideSorting
    std::vector<std::vector<LayoutGroup*>> _planLayoutGroups; // per root
    const World* _planWorld = nullptr;
    uint64_t _planSerial = 0;
    std::unique_ptr<GlyphAtlas> _glyphs;
    uint64_t _layoutStep = 0;
    int _layoutWidth = -1, _layoutHeight = -1;
    bool _dirty = true;
};

} // namespace eng
