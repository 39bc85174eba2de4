/*
 * Reacts to the avatar's object alone: it starts the zone's opening animation and then deactivates
 * its own object.
 */
#include "game/meta/MaskOpener.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/meta/OpeningZone.h"

namespace game {

void MaskOpener::OnTriggerEnter(eng::Collider* other) {
    if (!other || !player || other->GetGameObject() != player.Get()) return;
    if (zone) zone->OpenAnimation();
    // Comes last and happens even with no zone set; the inactive object gets no further trigger
    // calls, so the animation is not started twice.
    GetGameObject()->SetActive(false);
}

std::vector<eng::DataIssue> MaskOpener::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!zone) issues.push_back({"zone", "set it to the room (OpeningZone) whose mask it dissolves"});
    if (!player) issues.push_back({"player", "set it to the avatar's object"});
    return issues;
}

ENG_REFLECT(MaskOpener, eng::Component) {
    ENG_FIELD(zone);
    ENG_FIELD(player);
}

} // namespace game
