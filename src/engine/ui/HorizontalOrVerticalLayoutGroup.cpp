/*
 * Shares out a row's or column's space in two steps for each axis. CalcAlongAxis gathers the
 * children's minimum, preferred and flexible sizes into totals, and SetChildrenAlongAxis reads
 * those totals back to size and place the children, so it must run second. Along the group's
 * direction sizes add up; across it the largest child decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(HorizontalOrVerticalLayoutGroup, eng::LayoutGroup) {
    ENG_FIELD(spacing);
    ENG_FIELD(childForceExpandWidth);
    ENG_FIELD(childForceExpandHeight);
    ENG_FIELD(childControlWidth);
    ENG_FIELD(childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its own size as both minimum and preferred, so
    // its slot does not shrink below that.
    if (!controlSize) {
        min = preferred = child->sizeDelta[axis];
        flexible = 0;
    } else {
        LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    // Forced expansion gives a weight of at least 1; a child with a larger weight keeps it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group: the height of a row, or the width of a column.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : RectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap for each child, one more than there are between them. An empty group
    // added none, so nothing is taken off.
    if (!alongOtherAxis && !RectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child's minimum may exceed its preferred size, and the later interpolation needs the
    // totals in order.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    float size = rt->GetSize()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    if (alongOtherAxis) {
        float innerSize = size - float(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : RectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, control, expand, min, preferred, flexible);
            // With 200 inside, minimum 50 and preferred 120, a child gets 120, or 200 if it is
            // flexible. The minimum wins when space is short, so the child may then overflow.
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within its slot: a slot of 200, a
                // child of 120 and alignment 0.5 shift it by 40.
                float offsetInCell = (required - child->sizeDelta[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = float(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // If no child can grow, the spare room moves the whole block by the alignment. Otherwise
        // it is split by weight: 100 spare over a total weight of 2 gives 50 per unit. The test
        // also prevents a division by zero.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           float(axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Between the two totals every child shrinks by the same fraction: minimum 200, preferred 400
    // and size 300 give 0.5, halfway for each. Below the minimum the factor stays 0 and the
    // children overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : RectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        float childSize =
            Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot and not by the child's own size, so an uncontrolled child does not
        // shift the ones after it.
        pos += childSize + spacing;
    }
}

} // namespace eng
