#pragma once
// MergeManager: marks the merge board's scene object; it has no behaviour.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class MergeManager : public eng::Component {
    ENG_TYPE(MergeManager)
};

} // namespace game
