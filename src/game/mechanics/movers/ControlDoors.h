#pragma once
// ControlDoors: a switch that toggles a group of doors: each open one
// closes, each closed one opens.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace game {

class Door;

class ControlDoors : public eng::Component {
    ENG_TYPE(ControlDoors)
public:
    // Designer data
    std::vector<eng::Ref<Door>> _doors;

    // Operations
    void OpenAndCloseDoors();
};

} // namespace game
