#pragma once
// Canvas: the root of an interface drawn over the 3D view (screen-space
// overlay). A root canvas covers the screen, scaled by the CanvasScaler on
// its object; canvases draw in ascending sortingOrder (ties in hierarchy
// order). A nested canvas is part of its parent's drawing unless it overrides
// sorting, in which case it draws at its own sortingOrder among the others.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {

class CanvasScaler;
class RectTransform;

class Canvas : public Component {
    ENG_TYPE(Canvas)
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sorting
    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }
    // True when no enabled canvas lies above this one.
    bool IsRootCanvas() const;
    // The canvas that draws this one (itself when it is a root or overrides sorting).
    Canvas* RootCanvas() const;

    // Scale of canvas units to screen pixels (the root's CanvasScaler).
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;

    // Lays out every canvas of the current world now (positions read afterwards are current).
    static void ForceUpdateCanvases();

    // Used by the interface module: makes a root canvas cover a screen of this size.
    void ApplyRootRect(int screenWidth, int screenHeight);

private:
    // The scaler on this object, looked up again only when a component came or went.
    CanvasScaler* Scaler() const;

    float _scaleFactor = 1.0f;
    mutable Ref<RectTransform> _rect;
    mutable Ref<CanvasScaler> _scaler;
    mutable uint64_t _scalerSerial = ~uint64_t(0);
};

} // namespace eng
