#pragma once
// DetailsForBridge: the part tray of the bridge puzzle. It works as
// DetailsForPuzzle and also tints each item it lays down with the material
// of the hand that may take it; the TNT keeps its own material.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"

namespace eng {
class Material;
}

namespace game {

class DetailsForBridge : public DetailsForPuzzle {
    ENG_TYPE(DetailsForBridge)
public:
    // Designer data
    eng::Ref<eng::Material> radHand;  // tint of items on the red side
    eng::Ref<eng::Material> blueHand; // tint of items on the blue side

    // Operations
    // Lays an item on a side (1 blue, 0 red), tinted for that hand unless it is the TNT.
    void SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt) override;
};

} // namespace game
