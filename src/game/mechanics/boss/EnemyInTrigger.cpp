/*
 * Turns trigger-zone contacts into two events after one shared tag test. Nothing is counted: two
 * enemy colliders entering raise enemyInTrigger twice.
 */
#include "game/mechanics/boss/EnemyInTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {
// The tag is read from the collider's own object, not from its parents.
bool IsEnemy(const eng::Collider* c) { return c && c->GetGameObject()->CompareTag("Enemy"); }
} // namespace

void EnemyInTrigger::OnTriggerEnter(eng::Collider* other) {
    if (IsEnemy(other)) enemyInTrigger.Invoke();
}

void EnemyInTrigger::OnTriggerExit(eng::Collider* other) {
    if (IsEnemy(other)) enemyExitTrigger.Invoke();
}

ENG_REFLECT(EnemyInTrigger, eng::Component) {
    ENG_FIELD(enemyInTrigger);
    ENG_FIELD(enemyExitTrigger);
}

} // namespace game
