#pragma once
// ArrowHelper: a pointing arrow that scales in to its shown size and out to nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace game {

class ArrowHelper : public eng::Component {
    ENG_TYPE(ArrowHelper)
public:
    // Designer data
    eng::Vector3 startScale{1.0f, 1.0f, 1.0f}; // the shown scale

    // Operations
    // Scales the arrow to startScale in `duration` seconds.
    void ShowArrow(float duration);
    // Scales it to zero in `duration` seconds.
    void CloseArrow(float duration);
};

} // namespace game
