/*
 * Applies a particle blast once, using a counter that grows only when a hit finds a component to
 * act on. The counter is tested on entry only, so one object that passes several of the checks
 * gets each of their effects.
 */
#include "game/mechanics/boss/ExplosionCollision.h"

#include "engine/core/GameObject.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/boss/MonsterController.h"
#include "game/mechanics/relays/AllBlocks.h"

namespace game {

void ExplosionCollision::OnParticleCollision(eng::GameObject* other) {
    if (i > 0 || !other) return; // the blast is used up
    if (other->CompareTag("block"))
        if (auto* blocks = other->GetComponentInParent<AllBlocks>()) {
            blocks->DestoryObj();
            i += 1;
        }
    if (other->CompareTag("Enemy"))
        if (auto* boss = other->GetComponentInParent<MonsterController>()) {
            // A boss that is not enabled takes no hit but still uses the blast up.
            if (boss->IsEnabled()) boss->OnHit(MonsterController::HitStunSeconds);
            i += 1;
        }
    if (auto* action = other->GetComponent<ActionObject>()) {
        i += 1;
        action->ForceComplete();
    }
}

ENG_REFLECT(ExplosionCollision, eng::Component) {}

} // namespace game
