#pragma once
// LayoutGroup: places (and may size) the active children of its rectangle.
// The interface module runs every group each layout pass: first the sizes
// bottom-up then the placing top-down, horizontally, then the same
// vertically (so a text's height can follow the width it was given).
// LayoutRebuilder::ForceRebuildLayoutImmediate runs them at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace eng {

class RectTransform;

struct RectOffset : Record {
    ENG_TYPE(RectOffset)
public:
    RectOffset() = default;
    RectOffset(int l, int r, int t, int b)
        : left(l)
        , right(r)
        , top(t)
        , bottom(b) {}
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
    ENG_TYPE(LayoutGroup)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes of the group itself (for a group that lays out this one)
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    // Placing
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    RectTransform* GetRectTransform() const;

protected:
    // The children laid out: active, with a rect transform, not ignoring layout.
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    // Where content of this size (padding excluded) starts along an axis, by childAlignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left corner and places it (axis 0: from the left, 1: from the top).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

private:
    std::vector<RectTransform*> _rectChildren;
    float _totalMin[2]{0, 0};
    float _totalPreferred[2]{0, 0};
    float _totalFlexible[2]{0, 0};
};

} // namespace eng
