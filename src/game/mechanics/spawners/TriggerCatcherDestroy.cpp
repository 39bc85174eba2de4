/*
 * What passes the tag test goes to the current pool's Despawn, plain copies included;
 * ObjectSpawner::Prune later drops those because they are switched off.
 */
#include "game/mechanics/spawners/TriggerCatcherDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"

namespace game {

void TriggerCatcherDestroy::OnTriggerEnter(eng::Collider* other) {
    eng::GameObject* go = other->GetGameObject();
    if (!CompareWithTag.empty() && !go->CompareTag(CompareWithTag)) return;
    eng::ObjectPool::Current().Despawn(go);
}

ENG_REFLECT(TriggerCatcherDestroy, eng::Component) { ENG_FIELD(CompareWithTag); }

} // namespace game
