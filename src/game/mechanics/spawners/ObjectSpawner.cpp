/*
 * Both spawn methods follow one path: Prune drops lost copies, a new copy is made, and Add lists
 * it and applies the cap. Each entry remembers whether it came from the pool, because that decides
 * how it is removed and how Prune recognises that it is gone. Nothing spawns until Start has
 * accepted the designer data and set _ready.
 */
#include "game/mechanics/spawners/ObjectSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/MechTrigger.h"

namespace game {

namespace {
constexpr float EffectSeconds = 2.0f;
}

void ObjectSpawner::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    _ready = true;
    if (controlMech)
        controlMech->OnHandConnect.AddListener(eng::WeakCallback(this, &ObjectSpawner::SpawnObject));
}

std::vector<eng::DataIssue> ObjectSpawner::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // SpawnObject and Spawn use spawnPoint and objPrefab without testing them and rely on _ready
    // for that. The optional controlMech and fxPrefab are tested where they are used, so they are
    // not reported.
    if (!spawnPoint) issues.push_back({"spawnPoint", "set it to the transform where new copies appear"});
    if (!objPrefab) issues.push_back({"objPrefab", "set it to the prefab or object to copy"});
    return issues;
}

eng::Quaternion ObjectSpawner::SpawnRotation() const {
    return isRandomRotation ? eng::Random::Rotation() : eng::Quaternion(1, 0, 0, 0);
}

void ObjectSpawner::SpawnObject() {
    if (!_ready) return;
    // Lost copies go first; otherwise they would count towards the cap and push out a live copy
    // too early.
    Prune();
    eng::Transform* at = spawnPoint.Get();
    Add(eng::ObjectPool::Current().Spawn(objPrefab.Get(), at->GetPosition(), SpawnRotation(), at), true);
}

void ObjectSpawner::Spawn() {
    if (!_ready) return;
    Prune();
    eng::Transform* at = spawnPoint.Get();
    eng::GameObject* copy = eng::InstantiateTemplate(objPrefab.Get(), at->GetPosition(), SpawnRotation(), at);
    // The template may be a switched-off object, and Prune would take an inactive plain copy for
    // one that was put away.
    if (copy) copy->SetActive(true);
    Add(copy, false);
}

void ObjectSpawner::Add(eng::GameObject* copy, bool pooled) {
    if (!copy) return; // the pool or Instantiate logged why
    // The serial is read right after the hand-out, so a later mismatch in Prune shows that the
    // copy has changed hands. Plain copies store 0, which Prune does not look at.
    _currObj.push_back({copy, pooled, pooled ? eng::ObjectPool::Current().SpawnSerial(copy) : 0});
    EnforceCap();
}

void ObjectSpawner::EnforceCap() {
    // Add calls this after each new entry, so one removal is enough while the cap stays the same:
    // with a cap of 3, the fourth copy takes out the first. A cap of 0 removes each copy as soon
    // as it is added.
    if (maximumActiveObjects < 0 || int(_currObj.size()) <= maximumActiveObjects) return;
    eng::GameObject* oldest = _currObj.front().object.Get();
    const bool pooled = _currObj.front().pooled;
    _currObj.erase(_currObj.begin());
    if (!oldest) return;
    eng::ObjectPool& pool = eng::ObjectPool::Current();
    if (fxPrefab) {
        // The effect takes the old copy's pose, so it is spawned before that copy is removed.
        const eng::Transform* t = oldest->GetTransform();
        if (eng::GameObject* fx =
                pool.Spawn(fxPrefab.Get(), t->GetPosition(), t->GetRotation(), spawnPoint.Get()))
            pool.Despawn(fx, EffectSeconds);
    }
    if (pooled)
        pool.Despawn(oldest);
    else
        eng::Destroy(oldest);
}

void ObjectSpawner::AddForceCurObj() {
    Prune();
    if (_currObj.empty()) return;
    // After Prune no listed ref is empty, so the front one, the oldest, can be used without a
    // test.
    if (auto* body = _currObj.front().object->GetComponent<eng::Rigidbody>()) body->SetVelocity(vector);
}

std::vector<eng::GameObject*> ObjectSpawner::CurrObj() {
    Prune();
    std::vector<eng::GameObject*> out;
    for (const Copy& c : _currObj)
        out.push_back(c.object.Get());
    return out;
}

void ObjectSpawner::Prune() {
    eng::ObjectPool& pool = eng::ObjectPool::Current();
    std::erase_if(_currObj, [&pool](const Copy& c) {
        const eng::GameObject* copy = c.object.Get();
        if (!copy || copy->IsDestroyRequested()) return true;
        // A pooled copy taken back (and maybe handed out again) is no longer ours; a plain copy that a
        // catcher put away is switched off.
        return c.pooled ? pool.SpawnSerial(copy) != c.serial : !copy->ActiveSelf();
    });
}

ENG_REFLECT(ObjectSpawner, eng::Component) {
    ENG_FIELD(controlMech);
    ENG_FIELD(objPrefab);
    ENG_FIELD(fxPrefab);
    ENG_FIELD(spawnPoint);
    ENG_FIELD(maximumActiveObjects);
    ENG_FIELD(isRandomRotation);
    ENG_FIELD(vector);
    ENG_METHOD(SpawnObject);
    ENG_METHOD(Spawn);
    ENG_METHOD(AddForceCurObj);
}

} // namespace game
