#pragma once
// DetailsForBridge: the part tray of the bridge puzzle. It moves as the
// parts puzzles' tray (the shared steps of PartTray) and also tints each item
// it lays down with the material of the hand that may take it; the TNT keeps
// its own material. A tray of its own kind, so looking up a DetailsForPuzzle
// never finds it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/puzzle/IPartTray.h"

namespace eng {
class Material;
}

namespace game {

class DetailsForBridge : public eng::Component, public IPartTray {
    ENG_TYPE(DetailsForBridge)
public:
    // Designer data
    eng::Ref<eng::Transform> detailsRedHand;  // side 0: items here are for the red hand
    eng::Ref<eng::Transform> detailsBlueHand; // side 1: items here are for the blue hand
    eng::Vector3 startPos{0, 0, 0};           // resting local position, out of reach
    eng::Vector3 midPos{0, 0, 0};             // local position with the items in reach
    eng::Vector3 endPos{0, 0, 0};             // local position the tray leaves to
    bool move = false;                        // leaving; the puzzle waits while true
    eng::Ref<eng::Material> radHand;          // tint of items on the red side
    eng::Ref<eng::Material> blueHand;         // tint of items on the blue side

    // Both side anchors are set and differ.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Lays an item on a side (1 blue, 0 red), tinted for that hand unless it is the TNT.
    void SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt) override;
    void MoveMidl(Pickup* obj1, Pickup* obj2) override;
    void MoveEnd() override;
    bool IsMoving() const override { return move; }

private:
    eng::DataVerdict _data;
};

} // namespace game
