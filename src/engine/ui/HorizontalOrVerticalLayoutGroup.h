#pragma once
// HorizontalOrVerticalLayoutGroup: children in a row or a column, spacing
// between them. childControlWidth/Height set their sizes from their layout
// sizes (else their own sizes are kept); childForceExpandWidth/Height hand
// out spare room to every child.

#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENG_TYPE(HorizontalOrVerticalLayoutGroup)
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

} // namespace eng
