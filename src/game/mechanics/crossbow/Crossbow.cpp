/*
 * Aims a turning part at one entry of a target list and launches bolts under two flags: a shot
 * needs _hasBolt set and _reloading clear, and Fired flips both. The two ways to shoot differ in
 * what flips them back: a timed wait plus a BoltReturned call, or the Reload routine alone.
 * OnBoltHit is subscribed to the reusable bolt in Start and to a fresh one before its launch; a
 * hit on the current target advances _curTarget and starts a new turn.
 */
#include "game/mechanics/crossbow/Crossbow.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "game/mechanics/crossbow/CrossbowHitActionObject.h"

namespace game {

namespace {
constexpr float AimSeconds = 1.0f;

// The room a transform belongs to: its topmost ancestor.
eng::Transform* RootOf(eng::Transform* t) {
    while (t->GetParent())
        t = t->GetParent();
    return t;
}
} // namespace

void Crossbow::Start() {
    if (bolt) Listen(*bolt);
    LookToTarget();
}

void Crossbow::Update() {
    if (lookInUpdate) LookToTarget();
}

std::vector<eng::DataIssue> Crossbow::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!crossbowTransform)
        issues.push_back(
            {"crossbowTransform", "set it to the part of the crossbow that turns to its target"});
    eng::CheckEntries(targets, "targets", "a target the crossbow shoots at", issues);
    return issues;
}

ActionObject* Crossbow::CurrentTarget() const {
    // The range check also covers an empty list, where index 0 is already out of range.
    if (_curTarget < 0 || _curTarget >= int(targets.size())) return nullptr;
    return targets[size_t(_curTarget)].Get();
}

void Crossbow::Shoot() {
    if (_reloading || !_hasBolt || !bolt) return; // not loaded
    Launch(*bolt);
    // This wait clears only _reloading. The next shot also needs BoltReturned, in either order:
    // with reloadTime 2, a bolt back after 0.5 s can be fired from 2 s on, and one back after 5 s
    // from then.
    StartCoroutine(ReloadWait());
    Fired();
}

void Crossbow::ShootAndReload() {
    if (_reloading || !_hasBolt) return; // not loaded
    // Made before any state changes, so a failed copy leaves the crossbow loaded and starts no
    // reload.
    CrossbowBolt* shot = MakeFreshBolt();
    if (!shot) return; // no bolt to fire
    Listen(*shot);
    // A copy of an inactive live object has to be switched on before it can fly.
    shot->GetGameObject()->SetActive(true);
    eng::Tweens::Scale(shot->GetTransform(), _scale, 0.0f);
    Launch(*shot);
    if (boltOnCrossbow) boltOnCrossbow->GetGameObject()->SetActive(false);
    StartCoroutine(Reload());
    Fired();
}

void Crossbow::BoltReturned() {
    eng::AudioManager::Current().FireCustomEvent(eng::AudioEvent<"ReturnToCrossbow">, GetTransform());
    _hasBolt = true;
    if (!bolt) return; // no reusable bolt to put back
    bolt->OnReturnToCrossbow();
    // Kinematic again, so gravity and contacts do not move the bolt while it lies there; Launch
    // undoes this.
    if (eng::Rigidbody* body = bolt->Body()) body->isKinematic = true;
}

void Crossbow::ResetTarget(ActionObject* target) {
    if (targets.empty()) {
        targets.emplace_back(target);
        return;
    }
    // Only the first entry is replaced; later ones stay in the list and follow again through
    // NextTarget. The crossbow does not turn here but at the next LookToTarget.
    targets[0] = target;
    _curTarget = 0;
}

void Crossbow::NextTarget() {
    if (targets.empty()) return; // nothing to turn to
    // Stops at the last entry instead of wrapping: with three targets the index goes 0, 1, 2 and
    // then stays 2.
    if (_curTarget < int(targets.size()) - 1) _curTarget += 1;
    LookToTarget();
}

void Crossbow::EnableActionOnHitBolt() {
    if (bolt) bolt->SetActionHitType(ActionHitType::ActionOnHit);
}

void Crossbow::LookToTarget() {
    ActionObject* target = CurrentTarget();
    if (!target || !crossbowTransform) return; // nothing to aim at
    eng::Transform* t = crossbowTransform.Get();
    // The offset is multiplied on the right, so it turns the part in its own frame after it faces
    // the target. The default of 180 degrees about y points the part's back at the target, in
    // keeping with Launch, which pushes a bolt along its negative forward.
    const eng::Quaternion look =
        eng::Quat::LookRotation(target->GetTransform()->GetPosition() - t->GetPosition()) *
        eng::Quat::Euler(crossbowLookAtOffset);
    // The running turn is stopped first, or two tweens would set the same rotation. With
    // lookInUpdate this happens every frame, so each turn starts afresh from the rotation reached
    // so far.
    _look.Kill();
    _look = eng::Tweens::RotateQuaternion(t, look, AimSeconds);
}

void Crossbow::Listen(CrossbowBolt& shot) {
    shot.OnHit.Subscribe(eng::WeakCallback(this, &Crossbow::OnBoltHit));
}

void Crossbow::OnBoltHit(CrossbowHitActionObject* hit) {
    ActionObject* current = CurrentTarget();
    // Hits on nothing, or on a target other than the current one, leave the aim unchanged.
    if (hit && current && static_cast<ActionObject*>(hit) == current) NextTarget();
}

void Crossbow::Launch(CrossbowBolt& shot) const {
    eng::Transform* t = shot.GetTransform();
    eng::Rigidbody* body = shot.Body();
    // Must come before AddForce: a kinematic body does not respond to forces.
    if (body) body->isKinematic = false;
    // Off the crossbow, but kept under the room so a bolt goes with it.
    t->SetParent(RootOf(GetTransform()));
    if (body) body->AddForce(-t->Forward() * shootForce, eng::ForceMode::Impulse);
}

CrossbowBolt* Crossbow::MakeFreshBolt() const {
    eng::Object* prefab = boltPrefab.Get();
    if (!prefab) {
        eng::Log::Error("Crossbow on '" + GetGameObject()->GetName() +
                        "': no boltPrefab to shoot; set it to the bolt template");
        return nullptr;
    }
    eng::Transform* at = boltOnCrossbow ? boltOnCrossbow.Get() : GetTransform();
    eng::Transform* room = RootOf(GetTransform());
    eng::GameObject* copy = nullptr;
    // The reference may hold a prefab asset, a component or a game object; a component stands for
    // the whole object it sits on.
    if (auto* file = dynamic_cast<const eng::Prefab*>(prefab))
        copy = eng::Instantiate(file, at->GetPosition(), at->GetRotation(), room);
    else if (auto* component = dynamic_cast<const eng::Component*>(prefab))
        copy = eng::Instantiate(component->GetGameObject(), at->GetPosition(), at->GetRotation(), room);
    else if (auto* live = dynamic_cast<const eng::GameObject*>(prefab))
        copy = eng::Instantiate(live, at->GetPosition(), at->GetRotation(), room);
    CrossbowBolt* shot = copy ? copy->GetComponent<CrossbowBolt>() : nullptr;
    if (!shot)
        eng::Log::Error("Crossbow on '" + GetGameObject()->GetName() +
                        "': boltPrefab makes no CrossbowBolt; give the template one");
    return shot;
}

eng::Routine Crossbow::ReloadWait() {
    co_await eng::WaitForSeconds(reloadTime);
    _reloading = false;
}

eng::Routine Crossbow::Reload() {
    co_await eng::WaitForSeconds(reloadTime * 0.5f);
    // The visible bolt reappears halfway, but firing has to wait for the second half: with
    // reloadTime 2 it shows at 1 s and the crossbow is loaded at 2 s.
    if (boltOnCrossbow) boltOnCrossbow->GetGameObject()->SetActive(true);
    co_await eng::WaitForSeconds(reloadTime * 0.5f);
    _reloading = false;
    _hasBolt = true;
    OnReload.Invoke();
}

void Crossbow::Fired() {
    _reloading = true;
    _hasBolt = false;
    eng::AudioManager::Current().FireCustomEvent(eng::AudioEvent<"Shoot">, GetTransform());
    if (shootAnim) shootAnim->SetTrigger("Shoot");
}

ENG_REFLECT(Crossbow, eng::Component) {
    ENG_FIELD(OnReload);
    ENG_FIELD(crossbowTransform);
    ENG_FIELD(shootAnim);
    ENG_FIELD(crossbowLookAtOffset);
    ENG_FIELD(targets);
    ENG_FIELD(boltPrefab);
    ENG_FIELD(bolt);
    ENG_FIELD(boltOnCrossbow);
    ENG_FIELD(shootForce);
    ENG_FIELD(reloadTime);
    ENG_FIELD(lookInUpdate);
    ENG_FIELD(_scale);
    ENG_METHOD(Shoot);
    ENG_METHOD(ShootAndReload);
    ENG_METHOD(BoltReturned);
    ENG_METHOD(ResetTarget);
    ENG_METHOD(NextTarget);
    ENG_METHOD(EnableActionOnHitBolt);
}

} // namespace game
