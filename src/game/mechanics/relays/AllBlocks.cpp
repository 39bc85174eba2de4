/*
 * Hides one group of objects per call, with a pooled effect at each object's position and
 * rotation, and raises an event after the last.
 */
#include "game/mechanics/relays/AllBlocks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"

namespace game {

void AllBlocks::DestoryObj() {
    if (id >= 0 && id < int(objs.size())) {
        for (const eng::Ref<eng::GameObject>& block : objs[size_t(id)].objs) {
            eng::GameObject* go = block.Get();
            if (!go) continue; // already gone
            go->SetActive(false);
            if (!fxPrefab) continue;
            eng::Transform* t = go->GetTransform();
            eng::ObjectPool& pool = eng::ObjectPool::Current();
            if (eng::GameObject* fx = pool.Spawn(fxPrefab.Get(), t->GetPosition(), t->GetRotation()))
                pool.Despawn(fx, FxSeconds);
        }
    }
    // Advances even when no group was there to break. With three groups the event fires as id goes
    // from 2 to 3; a fourth call makes it 4 and raises nothing.
    id += 1;
    if (id == int(objs.size())) OnEndedObj.Invoke();
}

ENG_REFLECT(AllBlocks, eng::Component) {
    ENG_FIELD(OnEndedObj);
    ENG_FIELD(objs);
    ENG_FIELD(fxPrefab);
    ENG_FIELD(id);
    ENG_METHOD(DestoryObj);
}

} // namespace game
