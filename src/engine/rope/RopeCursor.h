#pragma once
// RopeCursor: changes its rope's length at a place along it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {

class Rope;

class RopeCursor : public Component {
    ENG_TYPE(RopeCursor)
public:
    Ref<Rope> rope;        // empty: the rope on this object
    float cursorMu = 0.0f; // where the length changes: 0 = at the start, 1 = at the end

    // Makes the rope this long (at least one hundredth of a unit).
    void ChangeLength(float newLength);
};

} // namespace eng
