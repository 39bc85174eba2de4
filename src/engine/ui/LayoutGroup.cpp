/*
 * Holds what concrete layout groups share: gathering children, storing the group's own totals, and
 * turning an offset into a child's anchored position. The horizontal calculation must run first,
 * since it fills the child list that later steps read.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(RectOffset, eng::Record) {
    ENG_FIELD(left);
    ENG_FIELD(right);
    ENG_FIELD(top);
    ENG_FIELD(bottom);
}

ENG_REFLECT(LayoutGroup, eng::Component) {
    ENG_FIELD(padding);
    ENG_FIELD(childAlignment);
}

RectTransform* LayoutGroup::GetRectTransform() const { return GetComponent<RectTransform>(); }

// Rebuilds the list from direct children only, in hierarchy order. It stores raw pointers, so
// later changes to the children show up only after the next call.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (Transform* t : GetTransform()->Children()) {
        GameObject* go = t->GetGameObject();
        if (!go->ActiveInHierarchy() || LayoutUtility::IgnoresLayout(go)) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
}

// Splits the spare space by the alignment fraction. Width 300, padding 10 left and 20 right, and
// content 150 leave 120; a fraction of 0.5 starts at 10 + 60 = 70. Oversized content makes the
// surplus negative and moves the start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    RectTransform* rt = GetRectTransform();
    float available = rt ? rt->GetSize()[axis] : 0.0f;
    float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->anchorMin = child->anchorMax = {0, 1};
    Vector2 sd = child->sizeDelta;
    // With both anchors on one point, sizeDelta is the size itself.
    sd[axis] = size;
    child->sizeDelta = sd;
    Vector2 ap = child->GetAnchoredPosition();
    // The position refers to the pivot, and y grows upwards. For pos 10, size 40 and pivot 0.5, x
    // is 30 and y is -30.
    ap[axis] = axis == 0 ? pos + size * child->pivot.x : -pos - size * (1 - child->pivot.y);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    child->anchorMin = child->anchorMax = {0, 1};
    SetChildAlongAxis(child, axis, pos, child->sizeDelta[axis]);
}

} // namespace eng
