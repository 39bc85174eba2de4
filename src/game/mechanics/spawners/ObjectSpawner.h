#pragma once
// ObjectSpawner: puts copies of a template at its spawn point, from the
// object pool (SpawnObject, also at every hand connection to controlMech)
// or as plain new copies (Spawn). With a cap, the copy that goes over it
// removes the oldest one, with an effect left at its place for 2 s. Copies
// taken away elsewhere (returned to the pool, destroyed) leave the list and
// are never removed again.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace eng {
class GameObject;
}

namespace game {

class MechTrigger;

class ObjectSpawner : public eng::Component {
    ENG_TYPE(ObjectSpawner)
public:
    // Designer data
    eng::Ref<MechTrigger> controlMech;   // optional: its hand connections spawn
    eng::Ref<eng::Object> objPrefab;     // prefab asset or live object
    eng::Ref<eng::Object> fxPrefab;      // the removal effect (optional)
    eng::Ref<eng::Transform> spawnPoint; // place and parent of new copies
    int maximumActiveObjects = -1;       // cap on live copies; negative: none
    bool isRandomRotation = true;
    eng::Vector3 vector{0, 0, 0}; // the velocity AddForceCurObj gives

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // A pooled copy; over the cap the oldest goes back to the pool.
    void SpawnObject();
    // A plain copy; over the cap the oldest is destroyed.
    void Spawn();
    // The oldest live copy's body gets `vector` as its velocity.
    void AddForceCurObj();

    // Queries
    // The live copies, oldest first.
    std::vector<eng::GameObject*> CurrObj();

private:
    void Add(eng::GameObject* copy, bool pooled);
    void EnforceCap();
    // Drops the copies that were destroyed or taken back since this spawner handed them out.
    void Prune();
    eng::Quaternion SpawnRotation() const;

    struct Copy {
        eng::Ref<eng::GameObject> object;
        bool pooled = false;
        unsigned serial = 0; // the pool's hand-out number of a pooled copy
    };
    std::vector<Copy> _currObj; // oldest first
    bool _ready = false;
};

} // namespace game
