#pragma once
// LayoutElement: overrides the sizes a layout group reads for this object
// (-1 leaves a size to the other elements), or takes it out of layout.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/ui/ILayoutElement.h"

namespace eng {

class LayoutElement : public Component, public ILayoutElement {
    ENG_TYPE(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

} // namespace eng
