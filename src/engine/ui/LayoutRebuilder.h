#pragma once
// LayoutRebuilder: runs the layout groups of a rectangle and everything below
// it now (instead of at the next layout pass), then updates their positions.

namespace eng {

class RectTransform;
class Transform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // The groups below `root` in hierarchy order: sizes bottom-up, placing top-down, per axis.
    static void RunGroups(Transform* root);
};

} // namespace eng
