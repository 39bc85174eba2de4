/*
 * Turns contact with a dropped wall into boss hits. Each callback that passes the checks is a full
 * hit, with no pause between them; from a hitCount of 3 the third kills, and OnHit ignores the
 * rest.
 */
#include "game/mechanics/boss/MovingWallBossDrop.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/boss/MonsterController.h"

namespace game {

void MovingWallBossDrop::OnTriggerStay(eng::Collider* other) {
    if (!_hasDrop || !other) return;                                        // still up
    if (!eng::Physics::LayerInMask(other->GetLayer(), targetLayer)) return; // not the boss
    if (auto* boss = other->GetComponentInParent<MonsterController>())
        boss->OnHit(MonsterController::HitStunSeconds);
}

ENG_REFLECT(MovingWallBossDrop, eng::Component) {
    ENG_FIELD(targetLayer);
    ENG_METHOD(SetHasDrop);
}

} // namespace game
