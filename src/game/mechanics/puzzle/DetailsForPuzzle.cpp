/*
 * Carries the items of a deal on a tray without changing their look; the part_tray functions do
 * the placing and sliding, and move tells the puzzles' Spawn when the tray is free again.
 */
#include "game/mechanics/puzzle/DetailsForPuzzle.h"

#include "engine/core/WeakCallback.h"
#include "game/level/Pickup.h"
#include "game/mechanics/puzzle/PartTray.h"

namespace game {

std::vector<eng::DataIssue> DetailsForPuzzle::CheckData() const {
    return part_tray::CheckAnchors(detailsRedHand.Get(), detailsBlueHand.Get());
}

// The TNT flag goes unused because nothing is tinted here: a part and the TNT are laid down alike.
void DetailsForPuzzle::SetDetails(Pickup* pickupObj, int randTrasform, bool /*isTnt*/) {
    if (!pickupObj) return;
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    part_tray::Place(pickupObj, randTrasform, detailsRedHand.Get(), detailsBlueHand.Get());
}

void DetailsForPuzzle::MoveMidl(Pickup* obj1, Pickup* obj2) {
    part_tray::SlideIn(GetTransform(), midPos, obj1, obj2);
}

void DetailsForPuzzle::MoveEnd() {
    // Raised before SlideOut and lowered by its callback; a Spawn started in between waits on it.
    move = true;
    part_tray::SlideOut(GetTransform(), endPos, startPos, detailsRedHand.Get(), detailsBlueHand.Get(),
                        eng::WeakCallback(this, [](DetailsForPuzzle& self) { self.move = false; }));
}

ENG_REFLECT(DetailsForPuzzle, eng::Component) {
    ENG_FIELD(detailsRedHand);
    ENG_FIELD(detailsBlueHand);
    ENG_FIELD(startPos);
    ENG_FIELD(midPos);
    ENG_FIELD(endPos);
    ENG_FIELD(move);
    ENG_METHOD(MoveEnd);
}

} // namespace game
