#pragma once
// LayoutUtility: the sizes layout groups read from an object's layout
// elements (texts, images, LayoutElement, nested groups). Of the enabled
// elements with an opinion, the highest priority wins, and among equals the
// largest value; without any the size is 0.

namespace eng {

class GameObject;
class RectTransform;

class LayoutUtility {
public:
    // axis 0 horizontal, 1 vertical
    static float GetMinSize(const RectTransform* rect, int axis);
    // At least the minimum.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // The three at once, in one pass over the elements (what layout groups ask for each child).
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    static Sizes GetSizes(const RectTransform* rect, int axis);
    // True when a LayoutElement takes the object out of layout.
    static bool IgnoresLayout(const GameObject* go);
};

} // namespace eng
