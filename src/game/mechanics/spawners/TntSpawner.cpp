/*
 * Both spawn methods get a charge from Take and differ in its rotation and in the motion they give
 * it. Take also queues the charge's detonation in forUse, so charges go off in the order they were
 * dropped, when that queue is worked through. Start has to accept the designer data first; until
 * then Take returns nullptr and nothing drops.
 */
#include "game/mechanics/spawners/TntSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/MechTrigger.h"
#include "game/mechanics/props/DetonateTnt.h"
#include "game/mechanics/spawners/RemotePoolForUse.h"

namespace game {

void TntSpawner::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    _ready = true;
    if (controlMech) controlMech->OnHandConnect.AddListener(eng::WeakCallback(this, &TntSpawner::SpawnTnt));
}

std::vector<eng::DataIssue> TntSpawner::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // Take uses these three without testing them and relies on _ready for that. A missing
    // controlMech is no issue, since the methods can also be called directly.
    if (!objPrefab) issues.push_back({"objPrefab", "set it to the TNT charge to drop"});
    if (!spawnPoint) issues.push_back({"spawnPoint", "set it to the transform the charges fall from"});
    if (!forUse) issues.push_back({"forUse", "set it to the RemotePoolForUse that sets the charges off"});
    return issues;
}

void TntSpawner::SpawnTnt() {
    eng::GameObject* charge = Take(eng::Random::Rotation());
    if (!charge) return;
    if (auto* body = charge->GetComponent<eng::Rigidbody>()) {
        // A charge taken back while falling keeps no speed.
        body->isKinematic = false;
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void TntSpawner::SpawnTntAndForce(eng::Transform*) {
    eng::GameObject* charge = Take(GetTransform()->GetRotation());
    if (!charge) return;
    if (auto* body = charge->GetComponent<eng::Rigidbody>()) {
        // A kinematic body does not respond to forces, so this comes before the impulse. Clearing
        // the old velocity lets the impulse alone set the speed of the throw.
        body->isKinematic = false;
        body->SetVelocity({0, 0, 0});
        body->AddForce(GetTransform()->Up() * ForceImpulse, eng::ForceMode::Impulse);
    }
}

eng::GameObject* TntSpawner::Take(const eng::Quaternion& rotation) {
    if (!_ready) return nullptr;
    eng::ObjectPool& pool = eng::ObjectPool::Current();
    eng::Transform* at = spawnPoint.Get();
    eng::GameObject* charge = pool.Spawn(objPrefab.Get(), at->GetPosition(), rotation, at);
    if (!charge) return nullptr;
    // A charge without a DetonateTnt leaves this ref empty; its entry is queued all the same and
    // does nothing at its turn.
    eng::Ref<DetonateTnt> tnt = charge->GetComponent<DetonateTnt>();
    // The pool reuses objects, so a live ref alone does not prove that this is still the same
    // drop. If a charge goes out as number 7, is taken back and goes out again as 8, it is queued
    // twice: the entry for 7 does nothing and the entry for 8 sets it off.
    const unsigned handOut = pool.SpawnSerial(charge);
    // The action captures the ref and the number but not this spawner, so it still works if the
    // spawner is gone by then.
    forUse->AddEventToPool([tnt, handOut] {
        DetonateTnt* t = tnt.Get();
        if (!t || t->GetGameObject()->IsDestroyRequested()) return; // blown up or destroyed
        if (eng::ObjectPool::Current().SpawnSerial(t->GetGameObject()) != handOut) return; // back in the pool
        t->DestructIteration();
    });
    return charge;
}

ENG_REFLECT(TntSpawner, eng::Component) {
    ENG_FIELD(controlMech);
    ENG_FIELD(objPrefab);
    ENG_FIELD(spawnPoint);
    ENG_FIELD(forUse);
    ENG_METHOD(SpawnTnt);
    ENG_METHOD(SpawnTntAndForce);
}

} // namespace game
