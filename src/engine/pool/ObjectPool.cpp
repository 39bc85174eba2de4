/*
 * Keeps copies of templates for reuse, tracked by instance id: one table describes the copies it
 * made, another queues the ids put away for each template. Both Spawn forms fill a Placement and
 * go through Take, which reuses the oldest usable free copy and otherwise calls Make; Despawn
 * reverses that and queues the copy again. The serial in an entry rises on both moves, so a
 * delayed despawn can tell that its copy has changed hands. OnLateTick first prunes destroyed
 * copies and then runs the delayed despawns that are due.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/pool/Poolable.h"

namespace eng {

namespace {
GameObject* InstantiateAt(const Object* prefab, const ObjectPool::Placement& p) {
    return p.hasPose ? InstantiateTemplate(prefab, p.position, p.rotation, p.parent)
                     : InstantiateTemplate(prefab, p.parent);
}
} // namespace

ObjectPool::ObjectPool()
    : WorldModule(ModuleRank::Pool)
    , _instantiate(InstantiateAt) {}

ObjectPool& ObjectPool::Of(World& world) {
    if (auto* m = world.GetModule<ObjectPool>()) return *m;
    return *world.AddModule<ObjectPool>();
}

// A current world must exist when this is called.
ObjectPool& ObjectPool::Current() { return Of(*World::Current()); }

Transform* ObjectPool::Holder() {
    // The reference tests false once the holder is destroyed, so the next despawn makes a new one.
    if (!_holder) {
        // Put-away copies wait here, inactive; the holder goes with its scene (and they with it).
        _holder = Ref<GameObject>(World::Current()->CreateGameObject("ObjectPool"));
    }
    return _holder->GetTransform();
}

GameObject* ObjectPool::Spawn(const Object* prefab, const Vector3& position, const Quaternion& rotation,
                              Transform* parent) {
    Placement p;
    p.hasPose = true;
    p.position = position;
    p.rotation = rotation;
    p.parent = parent;
    return Take(prefab, p);
}

GameObject* ObjectPool::Spawn(const Object* prefab, Transform* parent) {
    Placement p;
    p.parent = parent;
    return Take(prefab, p);
}

// A live template is asked afresh each time, so changes to its pose show in the next reuse. Other
// templates have only the pose Make remembered from a copy; false means none has been recorded
// yet.
bool ObjectPool::TemplatePose(const Object* prefab, Pose& pose) const {
    if (auto* go = dynamic_cast<const GameObject*>(prefab)) {
        const Transform* t = go->GetTransform();
        pose = {t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()};
        return true;
    }
    auto it = _poses.find(prefab->GetInstanceID());
    if (it == _poses.end()) return false;
    pose = it->second;
    return true;
}

GameObject* ObjectPool::Make(const Object* prefab, const Placement& place) {
    if (!_instantiate) {
        Log::Error("ObjectPool: no way to copy '" + prefab->GetName() + "'; set an instantiator");
        return nullptr;
    }
    GameObject* go = _instantiate(prefab, place);
    if (!go) return nullptr;
    // The template may be inactive, but a spawned copy has to be active before its callbacks run.
    if (!go->ActiveSelf()) go->SetActive(true);
    if (!place.hasPose) {
        // A fresh copy under a parent shows the template's own local pose: remember it for reuse.
        const Transform* t = go->GetTransform();
        _poses[prefab->GetInstanceID()] = {t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()};
    }
    // Creates the entry with serial 0 and not yet spawned; Take completes it.
    Entry& entry = _entries[go->GetInstanceID()];
    entry.prefab = prefab->GetInstanceID();
    entry.instance = Ref<GameObject>(go);
    return go;
}

GameObject* ObjectPool::Take(const Object* prefab, const Placement& place) {
    if (!prefab) {
        Log::Error("ObjectPool: Spawn needs a template");
        return nullptr;
    }
    const int key = prefab->GetInstanceID();
    Pose pose;
    // Without a known local pose a used copy could not be put back to it, so the free list is
    // passed over and Make builds a fresh copy, which records the pose for the next time.
    bool poseKnown = place.hasPose || TemplatePose(prefab, pose);
    std::vector<int>& free = _free[key];
    GameObject* go = nullptr;
    while (poseKnown && !free.empty() && !go) {
        int id = free.front();
        free.erase(free.begin());
        auto it = _entries.find(id);
        if (it == _entries.end()) continue;
        // Destroyed (or to be destroyed at the frame's end) while put away: gone for good.
        if (!it->second.instance || it->second.instance->IsDestroyRequested()) {
            _entries.erase(it);
            continue;
        }
        go = it->second.instance.Get();
    }
    if (go) {
        Transform* t = go->GetTransform();
        // The parent comes before the pose, because local position and rotation are relative to
        // it.
        t->SetParent(place.parent, false);
        if (place.hasPose) {
            t->SetPositionAndRotation(place.position, place.rotation);
        } else {
            t->SetLocalPosition(pose.position);
            t->SetLocalRotation(pose.rotation);
        }
        // The last user or the move between parents may have changed the scale, so it is restored
        // for world poses too, as far as the template's pose is known.
        if (TemplatePose(prefab, pose)) t->SetLocalScale(pose.scale);
        go->SetActive(true);
    } else {
        go = Make(prefab, place);
        if (!go) return nullptr;
    }
    // Fresh and reused copies meet here, and the serial rises before the callbacks, so OnSpawned
    // already sees the new number. First spawn 1, despawn 2, second spawn 3.
    Entry& entry = _entries[go->GetInstanceID()];
    entry.spawned = true;
    ++entry.serial;
    NotifySpawned(go);
    return go;
}

void ObjectPool::NotifySpawned(GameObject* go) {
    for (Poolable* p : go->GetComponentsInChildren<Poolable>())
        p->OnSpawned();
}

void ObjectPool::NotifyDespawned(GameObject* go) {
    for (Poolable* p : go->GetComponentsInChildren<Poolable>())
        p->OnDespawned();
}

void ObjectPool::Despawn(GameObject* instance) {
    if (!instance || instance->IsDestroyed()) return;
    auto it = _entries.find(instance->GetInstanceID());
    if (it == _entries.end()) {
        Log::Warning("ObjectPool: '" + instance->GetName() +
                     "' was not spawned from the pool; deactivated instead");
        instance->SetActive(false);
        return;
    }
    if (!it->second.spawned) return; // already put away
    Ref<GameObject> keep(instance);
    NotifyDespawned(instance);
    if (!keep) return; // a callback destroyed it
    // Looked up again because the callbacks may have changed the table: spawning other copies can
    // rehash it and invalidate the first iterator, and a nested despawn of this copy has already
    // done the work below.
    auto again = _entries.find(instance->GetInstanceID());
    if (again == _entries.end() || !again->second.spawned) return;
    again->second.spawned = false;
    ++again->second.serial;
    instance->SetActive(false);
    instance->GetTransform()->SetParent(Holder(), true);
    _free[again->second.prefab].push_back(instance->GetInstanceID());
}

void ObjectPool::Despawn(GameObject* instance, float delay) {
    if (!instance) return;
    if (delay <= 0.0f) return Despawn(instance);
    auto it = _entries.find(instance->GetInstanceID());
    // An object without an entry gets 0; if it still has none when due, it takes the warning path
    // of the immediate Despawn.
    unsigned serial = it == _entries.end() ? 0 : it->second.serial;
    _pending.push_back({Ref<GameObject>(instance), serial, World::Current()->GetClock().time + delay});
}

void ObjectPool::OnLateTick() {
    // Forget copies that were destroyed (with their scene, or by game code).
    std::erase_if(_entries, [](const auto& e) { return !e.second.instance; });
    // Ids whose entries were just dropped must leave the free lists as well.
    for (auto& [key, ids] : _free)
        std::erase_if(ids, [&](int id) { return !_entries.count(id); });
    if (_pending.empty()) return;
    double now = World::Current()->GetClock().time;
    // Due items leave _pending before any of them runs, since a callback may ask for another
    // delayed despawn and append to _pending.
    std::vector<Pending> due;
    std::erase_if(_pending, [&](const Pending& p) {
        if (!p.instance) return true;
        // The margin absorbs rounding in the clock: an item due at 2.0 still runs when the time
        // reads 1.9999999999.
        if (p.at > now + 1e-9) return false;
        due.push_back(p);
        return true;
    });
    for (const Pending& p : due) {
        GameObject* go = p.instance.Get();
        // A callback of an earlier item in this loop may have destroyed it.
        if (!go) continue;
        auto it = _entries.find(go->GetInstanceID());
        // Queued at serial 3, despawned (4) and spawned again (5): 5 differs from 3, so the new
        // user keeps the copy.
        if (it != _entries.end() && it->second.serial != p.serial) continue; // spawned again since
        Despawn(go);
    }
}

unsigned ObjectPool::SpawnSerial(const GameObject* instance) const {
    if (!instance) return 0;
    auto it = _entries.find(instance->GetInstanceID());
    if (it == _entries.end() || !it->second.spawned || !it->second.instance) return 0;
    return it->second.serial;
}

bool ObjectPool::IsSpawned(const GameObject* instance) const {
    if (!instance) return false;
    auto it = _entries.find(instance->GetInstanceID());
    return it != _entries.end() && it->second.spawned && it->second.instance;
}

// Walks the entries of all templates, so the cost grows with the whole pool; a null template
// counts 0.
int ObjectPool::SpawnedCount(const Object* prefab) const {
    int n = 0;
    for (const auto& [id, e] : _entries)
        if (prefab && e.prefab == prefab->GetInstanceID() && e.spawned && e.instance) ++n;
    return n;
}

int ObjectPool::FreeCount(const Object* prefab) const {
    int n = 0;
    for (const auto& [id, e] : _entries)
        if (prefab && e.prefab == prefab->GetInstanceID() && !e.spawned && e.instance) ++n;
    return n;
}

} // namespace eng
