/*
 * Filters a ball's new contacts by layer mask, then searches up the hierarchy for a
 * MonsterController to hit, so a body part can stand in for the whole boss. A touched body with no
 * controller above it is ignored.
 */
#include "game/mechanics/boss/BossBallCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/boss/MonsterController.h"

namespace game {

void BossBallCollision::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* other = collision.GetGameObject();
    if (!other || !eng::Physics::LayerInMask(other->GetLayer(), targetLayer)) return; // not the boss
    if (auto* boss = other->GetComponentInParent<MonsterController>())
        boss->OnHit(MonsterController::HitStunSeconds);
}

ENG_REFLECT(BossBallCollision, eng::Component) { ENG_FIELD(targetLayer); }

} // namespace game
