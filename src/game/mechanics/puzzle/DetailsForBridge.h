#pragma once
// DetailsForBridge: the part tray of the bridge puzzle. It works as
// DetailsForPuzzle and also tints each item it lays down with the material
// of the hand that may take it; the TNT keeps its own material.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace eng {
class Material;
}

namespace game {

class Pickup;

class DetailsForBridge : public eng::Component {
    ENG_TYPE(DetailsForBridge)
public:
    // Designer data
    eng::Ref<eng::Material> radHand;          // tint of items on the red side
    eng::Ref<eng::Material> blueHand;         // tint of items on the blue side
    eng::Ref<eng::Transform> detailsRedHand;  // side 0
    eng::Ref<eng::Transform> detailsBlueHand; // side 1
    eng::Vector3 startPos{0, 0, 0};
    eng::Vector3 midPos{0, 0, 0};
    eng::Vector3 endPos{0, 0, 0};
    bool move = false; // leaving; the puzzle waits while true

    // Operations
    // Lays an item on a side (1 blue, 0 red), tinted for that hand unless it is the TNT.
    void SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt);
    void MoveMidl(Pickup* obj1, Pickup* obj2);
    void MoveEnd();
};

} // namespace game
