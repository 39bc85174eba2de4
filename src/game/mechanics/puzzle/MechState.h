#pragma once
// MechState: the turning-element states in which one holder of a parts
// puzzle accepts its part (designer data of ButtonPuzzle, BridgePazzleMec and
// CogwhellPuzzle). The first entry naming a holder counts.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace game {

class MechHeader;

struct MechState : eng::Record {
    ENG_TYPE(MechState)
public:
    std::vector<int> States;
    eng::Ref<MechHeader> Mech;
};

} // namespace game
