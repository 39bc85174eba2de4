/*
 * Carries a bolt from launch to impact, with _canDamage making one collision count per shot. That
 * collision takes one of three paths: an IHitable handles the bolt itself, a completable target is
 * reported and completed, and anything else just holds the bolt. OnReturnToCrossbow arms it again.
 */
#include "game/mechanics/crossbow/CrossbowBolt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/mechanics/crossbow/CrossbowHitActionObject.h"
#include "game/mechanics/crossbow/IHitable.h"

namespace game {

void CrossbowBolt::Awake() {
    if (!rb) rb = GetComponent<eng::Rigidbody>();
}

void CrossbowBolt::FixedUpdate() {
    // Acceleration mode ignores mass: (0, -5, 0) adds 5 units per second squared downward to a
    // light or a heavy bolt alike.
    if (rb && gravityForceAdd != eng::Vec3::zero) rb->AddForce(gravityForceAdd, eng::ForceMode::Acceleration);
}

void CrossbowBolt::OnCollisionEnter(const eng::Collision& collision) {
    if (!_canDamage) return; // only the first collision after a shot counts
    if (pickup) pickup->RemoveBlocks();
    _canDamage = false;
    eng::GameObject* other = collision.GetGameObject();
    if (!other) return; // nothing left to stick in
    auto* target = other->GetComponent<CrossbowHitActionObject>();
    // Checked first and left early, because Hit decides about completing and sticking; going on
    // could do both twice.
    if (auto* hitable = other->GetComponent<IHitable>()) {
        hitable->Hit(GetTransform());
        OnHit.Raise(target);
        if (pickup && target) target->SetPickUp(pickup.Get());
        return;
    }
    // A target that cannot complete is treated like a wall: the bolt sticks, but OnHit is not
    // raised.
    if (target && target->canComplete) {
        OnHit.Raise(target);
        if (pickup) target->SetPickUp(pickup.Get());
        target->ForceComplete();
        if (!target->SetKinematickOnHit) return; // the target lets the bolt fall
    }
    Stick(other->GetTransform());
}

void CrossbowBolt::OnReturnToCrossbow() {
    if (pickup) {
        pickup->TriggerRefresh();
        pickup->forcedBlock = true; // not to be taken while it lies on the crossbow
    }
    _canDamage = true;
}

void CrossbowBolt::Stick(eng::Transform* to) {
    // Parented and kinematic, the bolt follows what it hit instead of being moved by physics.
    // Crossbow::Launch reverses both for the next shot.
    GetTransform()->SetParent(to);
    if (rb) rb->isKinematic = true;
}

ENG_REFLECT(CrossbowBolt, eng::Component) {
    ENG_FIELD(rb);
    ENG_FIELD(gravityForceAdd);
    ENG_FIELD(pickup);
    ENG_FIELD(actionHitType);
    ENG_METHOD(OnReturnToCrossbow);
    ENG_METHOD(SetActionHitType);
}

} // namespace game
