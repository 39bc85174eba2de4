#pragma once
// DetailsForPuzzle: the part tray of the parts puzzles. Each deal lays two
// items on it (one per hand's side), slides it into reach, and once a hand
// has taken one, slides it out and back to rest with the other hidden.
// `move` is true from the start of the slide-out until the tray is back.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/puzzle/IPartTray.h"

namespace game {

class DetailsForPuzzle : public eng::Component, public IPartTray {
    ENG_TYPE(DetailsForPuzzle)
public:
    // Designer data
    eng::Ref<eng::Transform> detailsRedHand;  // side 0: items here are for the red hand
    eng::Ref<eng::Transform> detailsBlueHand; // side 1: items here are for the blue hand
    eng::Vector3 startPos{0, 0, 0};           // resting local position, out of reach
    eng::Vector3 midPos{0, 0, 0};             // local position with the items in reach
    eng::Vector3 endPos{0, 0, 0};             // local position the tray leaves to
    bool move = false;                        // leaving; the puzzles wait while true

    // Both side anchors are set and differ.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Lays an item on a side (1 blue, 0 red) and puts it back in play; isTnt is not used here.
    void SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt) override;
    void MoveMidl(Pickup* obj1, Pickup* obj2) override;
    void MoveEnd() override;
    bool IsMoving() const override { return move; }

private:
    eng::DataVerdict _data;
};

} // namespace game
