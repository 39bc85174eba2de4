#pragma once
// Mask: children of this object are drawn only where the graphic on this
// object is (stencil). showMaskGraphic false hides the graphic itself. A
// child graphic whose material asks "_StencilComp" = 6 draws only outside.
// Nested masks clip to the innermost one.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

class Mask : public Component {
    ENG_TYPE(Mask)
public:
    bool showMaskGraphic = true;
};

} // namespace eng
