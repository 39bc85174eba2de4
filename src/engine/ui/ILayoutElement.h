#pragma once
// What a layout group asks of a child: minimum, preferred and flexible sizes
// (-1: no opinion). Implemented by texts, images, layout elements and groups.

namespace eng {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes are read (groups sum their children here).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // Of several elements on one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

} // namespace eng
