#pragma once
// ObjectPool: reuses copies of templates (prefab assets or live objects)
// instead of making and destroying them. Spawn hands out a put-away copy of
// the template (or makes a new one),
// places it, activates it and tells its Poolable components; Despawn tells
// them, deactivates the copy and puts it away under the pool's holder object.
// A pooled copy that gets destroyed is dropped from the pool and never handed
// out again. A world module, added on first use; delayed despawns count game
// time and run in the service-tick phase.

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {

class GameObject;
class Object;
class Transform;
class World;

class ObjectPool : public WorldModule {
public:
    // Where a new copy goes: a world pose under a parent, or (hasPose false) the template's own local
    // pose under the parent.
    struct Placement {
        bool hasPose = false;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Transform* parent = nullptr;
    };
    // Makes a new copy of a template (Instantiate).
    using Instantiator = std::function<GameObject*(const Object* prefab, const Placement& place)>;

    ObjectPool();

    static ObjectPool& Of(World& world);
    static ObjectPool& Current();

    // Set-up (the default copies prefab assets and live objects with Instantiate)
    void SetInstantiator(Instantiator instantiator) { _instantiate = std::move(instantiator); }

    // Spawning (nullptr, with an error logged, when no copy can be made)
    // At a world position and rotation, under a parent (none: at the root).
    GameObject* Spawn(const Object* prefab, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
    // Under a parent, at the template's own local position, rotation and scale.
    GameObject* Spawn(const Object* prefab, Transform* parent);

    // Despawning
    void Despawn(GameObject* instance);
    // After `delay` seconds of game time, unless it was despawned (and maybe spawned again) meanwhile.
    void Despawn(GameObject* instance, float delay);

    // Queries
    bool IsSpawned(const GameObject* instance) const;
    // Which hand-out of a copy this is: a number that changes at every spawn and despawn of it, 0 while
    // it is put away or was never spawned. A holder that keeps (copy, serial) knows whether the copy it
    // was given has been taken back since, even if it was handed out again.
    unsigned SpawnSerial(const GameObject* instance) const;
    // Copies of a template handed out / put away (destroyed ones not counted).
    int SpawnedCount(const Object* prefab) const;
    int FreeCount(const Object* prefab) const;

    // Frame
    void OnLateTick() override;

private:
    struct Entry {
        int prefab = 0;      // the template's instance id
        unsigned serial = 0; // changes at every spawn
        bool spawned = false;
        Ref<GameObject> instance;
    };
    struct Pending {
        Ref<GameObject> instance;
        unsigned serial;
        double at;
    };
    // The template's own local pose, as far as it is known.
    struct Pose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    bool TemplatePose(const Object* prefab, Pose& pose) const;
    GameObject* Take(const Object* prefab, const Placement& place);
    GameObject* Make(const Object* prefab, const Placement& place);
    Transform* Holder();
    void NotifySpawned(GameObject* go);
    void NotifyDespawned(GameObject* go);

    Instantiator _instantiate;
    std::unordered_map<int, Entry> _entries;         // by copy instance id
    std::unordered_map<int, std::vector<int>> _free; // template id -> copies put away, oldest first
    std::unordered_map<int, Pose> _poses;            // template id -> its local pose, from a fresh copy
    std::vector<Pending> _pending;
    Ref<GameObject> _holder;
};

} // namespace eng
