#pragma once
// RectMask2D: children of this object are clipped to its rectangle's screen
// bounds (no stencil; ray casts outside it miss them too).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

class RectMask2D : public Component {
    ENG_TYPE(RectMask2D)
public:
};

} // namespace eng
