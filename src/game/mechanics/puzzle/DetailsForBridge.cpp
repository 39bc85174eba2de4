#include "game/mechanics/puzzle/DetailsForBridge.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/level/Pickup.h"
#include "game/mechanics/puzzle/PartTray.h"

namespace game {

void DetailsForBridge::SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt) {
    if (!pickupObj) return;
    eng::Material* tint = randTrasform == part_tray::BlueSide  ? blueHand.Get()
                          : randTrasform == part_tray::RedSide ? radHand.Get()
                                                               : nullptr;
    if (!isTnt && tint)
        if (auto* renderer = pickupObj->GetComponent<eng::Renderer>()) renderer->SetSharedMaterial(tint);
    DetailsForPuzzle::SetDetails(pickupObj, randTrasform, isTnt);
}

ENG_REFLECT(DetailsForBridge, DetailsForPuzzle) {
    ENG_FIELD(radHand);
    ENG_FIELD(blueHand);
}

} // namespace game
