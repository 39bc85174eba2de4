/*
 * Keeps a list of the tagged objects in the zone and takes them away from its back, one per
 * accepted call. Enter and exit events maintain the list, and Prune cleans it before Collected or
 * DestroyObj reads it. DestroyObj then either reports an empty list or removes one object, updates
 * the dispenser's flag and starts the cooldown.
 */
#include "game/mechanics/spawners/GetObjOnTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/routine/Waits.h"
#include "game/mechanics/spawners/SpawnObjPool.h"

namespace game {

namespace {
constexpr float EffectSeconds = 1.0f;
}

void GetObjOnTrigger::OnTriggerEnter(eng::Collider* other) {
    eng::GameObject* go = other->GetGameObject();
    if (!go->CompareTag(tag)) return;
    if (std::find(obj.begin(), obj.end(), eng::Ref<eng::GameObject>(go)) != obj.end()) return;
    obj.emplace_back(go);
}

void GetObjOnTrigger::OnTriggerExit(eng::Collider* other) {
    eng::GameObject* go = other->GetGameObject();
    if (!go->CompareTag(tag)) return;
    std::erase(obj, eng::Ref<eng::GameObject>(go));
}

const std::vector<eng::Ref<eng::GameObject>>& GetObjOnTrigger::Collected() {
    // The result refers to the live list, which later trigger events and removals change.
    Prune();
    return obj;
}

void GetObjOnTrigger::Prune() {
    std::erase_if(obj, [](const eng::Ref<eng::GameObject>& go) {
        return !go || go->IsDestroyRequested() || !go->ActiveInHierarchy();
    });
}

void GetObjOnTrigger::DestroyObj() {
    Prune();
    // Emptiness is tested before the cooldown, so OnTrashIsOver is raised on every call that finds
    // the list empty, even while _waiting is set.
    if (obj.empty()) {
        OnTrashIsOver.Invoke();
        return;
    }
    if (_waiting) return; // one removal per WaitTime
    // Prune has just dropped the empty refs, so last is not null.
    eng::GameObject* last = obj.back().Get();
    obj.pop_back();
    eng::ObjectPool& pool = eng::ObjectPool::Current();
    if (_destroyParticle) {
        if (eng::GameObject* fx = pool.Spawn(_destroyParticle.Get(), last->GetTransform()->GetPosition(),
                                             eng::Quaternion(1, 0, 0, 0)))
            pool.Despawn(fx, EffectSeconds);
    }
    pool.Despawn(last);
    // With two objects listed, the first removal writes false and the second true.
    // SpawnObjPool::Spawn reads the flag to choose between more trash and OnSpawnCassete.
    if (_spawnObjPool) _spawnObjPool->spawnCassete = obj.empty();
    _waiting = true;
    StartCoroutine(Cooldown());
}

eng::Routine GetObjOnTrigger::Cooldown() {
    co_await eng::WaitForSeconds(WaitTime);
    _waiting = false;
}

ENG_REFLECT(GetObjOnTrigger, eng::Component) {
    ENG_FIELD(OnTrashIsOver);
    ENG_FIELD(tag);
    ENG_FIELD(bridgeObj);
    ENG_FIELD(_spawnObjPool);
    ENG_FIELD(_destroyParticle);
    ENG_FIELD(waitTime1);
    ENG_METHOD(DestroyObj);
    ENG_METHOD(DestroyBridge);
}

} // namespace game
