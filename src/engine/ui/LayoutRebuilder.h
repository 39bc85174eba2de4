#pragma once
// LayoutRebuilder: runs the layout groups of a rectangle and everything below
// it now (instead of at the next layout pass), then updates their positions.

#include <vector>

namespace eng {

class LayoutGroup;
class RectTransform;
class Transform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // The groups below `root` in hierarchy order: sizes bottom-up, placing top-down, per axis.
    static void RunGroups(Transform* root);
    // The enabled groups below `root` in hierarchy order, for RunGroups on a list kept between frames.
    static void CollectGroups(Transform* root, std::vector<LayoutGroup*>& out);
    static void RunGroups(const std::vector<LayoutGroup*>& groups);
};

} // namespace eng
