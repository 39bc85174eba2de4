/*
 * Lays items on the sides of a moving tray, tinting those that are not the TNT, and passes the
 * placing and sliding to the part_tray functions. A deal uses it in order: SetDetails for the
 * items, MoveMidl to bring them in reach, MoveEnd to leave, with move true until the slide out is
 * over.
 */
#include "game/mechanics/puzzle/DetailsForBridge.h"

#include "engine/core/WeakCallback.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/level/Pickup.h"
#include "game/mechanics/puzzle/PartTray.h"

namespace game {

std::vector<eng::DataIssue> DetailsForBridge::CheckData() const {
    return part_tray::CheckAnchors(detailsRedHand.Get(), detailsBlueHand.Get());
}

void DetailsForBridge::SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt) {
    if (!pickupObj) return;
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // A side other than the two known ones gives no tint, yet the item still goes on to Place.
    eng::Material* tint = randTrasform == part_tray::BlueSide  ? blueHand.Get()
                          : randTrasform == part_tray::RedSide ? radHand.Get()
                                                               : nullptr;
    if (!isTnt && tint)
        if (auto* renderer = pickupObj->GetComponent<eng::Renderer>()) renderer->SetSharedMaterial(tint);
    part_tray::Place(pickupObj, randTrasform, detailsRedHand.Get(), detailsBlueHand.Get());
}

void DetailsForBridge::MoveMidl(Pickup* obj1, Pickup* obj2) {
    part_tray::SlideIn(GetTransform(), midPos, obj1, obj2);
}

void DetailsForBridge::MoveEnd() {
    // Set before the slide starts, so that the callback's false is the last write even if the
    // slide ends at once.
    move = true;
    part_tray::SlideOut(GetTransform(), endPos, startPos, detailsRedHand.Get(), detailsBlueHand.Get(),
                        eng::WeakCallback(this, [](DetailsForBridge& self) { self.move = false; }));
}

ENG_REFLECT(DetailsForBridge, eng::Component) {
    ENG_FIELD(detailsRedHand);
    ENG_FIELD(detailsBlueHand);
    ENG_FIELD(startPos);
    ENG_FIELD(midPos);
    ENG_FIELD(endPos);
    ENG_FIELD(move);
    ENG_FIELD(radHand);
    ENG_FIELD(blueHand);
    ENG_METHOD(MoveEnd);
}

} // namespace game
