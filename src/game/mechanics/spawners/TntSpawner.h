#pragma once
// TntSpawner: drops TNT charges from the object pool at its spawn point (also
// at every hand connection to controlMech) and queues each charge's
// detonation in a RemotePoolForUse, to be set off one by one. A queued
// detonation whose charge is gone by then (destroyed, or taken back by the
// pool) does nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace eng {
class GameObject;
}

namespace game {

class MechTrigger;
class RemotePoolForUse;

class TntSpawner : public eng::Component {
    ENG_TYPE(TntSpawner)
public:
    // Designer data
    eng::Ref<MechTrigger> controlMech;   // optional: its hand connections spawn
    eng::Ref<eng::Object> objPrefab;     // the charge (with a DetonateTnt), prefab asset or object
    eng::Ref<eng::Transform> spawnPoint; // place and parent of the charges
    eng::Ref<RemotePoolForUse> forUse;   // the queue of detonations

    static constexpr float ForceImpulse = 10.0f;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // A charge at rest, turned at random.
    void SpawnTnt();
    // A charge turned as the spawner, thrown along the spawner's up direction (forceTarget is not used).
    void SpawnTntAndForce(eng::Transform* forceTarget);

private:
    // A charge from the pool; its detonation goes into the queue.
    eng::GameObject* Take(const eng::Quaternion& rotation);

    bool _ready = false;
};

} // namespace game
