#pragma once
// ButtonCount: a prop whose own ForceComplete completes once, whatever its
// type, until it is reloaded. Scene wiring that names ForceComplete on a
// ButtonCount gets this one-shot form; code that holds the object as an
// ActionObject calls the base form, which completes every time.

#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class ButtonCount : public ActionObject {
    ENG_TYPE(ButtonCount)
public:
    // Operations
    // Completes unless completed already; then it is completed.
    void ForceComplete();
};

} // namespace game
