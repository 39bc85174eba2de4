/*
 * Turns heat and frost into playback of one ice clip and, until the wire is in its holder, a move
 * of the wire to endPos. Stopped chooses again from the two flags, so when one impulse ends the
 * other stays in force. The clip's events return through IceMelted, IceSoled and IceFullSoled: the
 * first two raise a list chosen by isPickUp, and the last can arm the blast that OnlyFire tests
 * before anything else.
 */
#include "game/mechanics/fireice/IceBlockState.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/Pickup.h"
#include "game/mechanics/boss/MonsterController.h"

namespace game {

void IceBlockState::Awake() {
    BecomeSolid();
    clip = FirstClip(_anim.Get());
}

void IceBlockState::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> IceBlockState::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_anim)
        issues.push_back({"_anim", "set it to the animator that plays the ice clip"});
    else if (!FirstClip(_anim.Get()))
        issues.push_back({"_anim", "give the animator's controller the ice clip"});
    return issues;
}

void IceBlockState::OnlyFire() {
    if (_iceBlast) return Blast();
    SetSpeed(_anim.Get(), 1.0f);
    RestartClip(_anim.Get(), clip.Get(), true);
    if (isPickUp) return;
    if (Pickup* wire = _wirePickup.Get()) LevelMove(wire->GetTransform(), endPos, 1.0f);
}

// The boss frozen inside is not reached yet: it shakes with the block, then takes the hit as it bursts.
void IceBlockState::Blast() {
    if (MonsterController* boss = monster.Get()) boss->SetParent(GetTransform());
    eng::Tweens::ShakePosition(GetTransform(), 1.0f, 0.1f, 10, 90.0f, true)
        .OnComplete(eng::WeakCallback(this, &IceBlockState::Burst));
}

void IceBlockState::Burst() {
    MonsterController* boss = monster.Get();
    // The boss takes the hit while its object is still active, and is switched off only once the
    // effect is on.
    if (boss) boss->OnHit(BlastStunSeconds);
    if (_prefabParticleDestroy) _prefabParticleDestroy->SetActive(true);
    if (boss) boss->GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(false);
}

void IceBlockState::OnlyFrost() {
    if (_particleFire) _particleFire->SetActive(false);
    // Freezing is the melting clip at negative speed, so the restart gets false where OnlyFire
    // passes true.
    SetSpeed(_anim.Get(), -1.0f);
    RestartClip(_anim.Get(), clip.Get(), false);
}

void IceBlockState::FireAndFrost() {
    SetSpeed(_anim.Get(), 0.0f);
    if (_particleFire) _particleFire->SetActive(false);
}

void IceBlockState::Stopped() {
    if (isFire && !isFrost) return OnlyFire();
    if (isFrost && !isFire) return OnlyFrost();
    SetSpeed(_anim.Get(), 0.0f);
}

void IceBlockState::IceMelted() { (isPickUp ? OnMeltedIsPick : OnMelted).Invoke(); }

void IceBlockState::IceSoled() { (isPickUp ? OnSoledIsPick : OnSoled).Invoke(); }

void IceBlockState::IceFullSoled() {
    // The enemy flag is read only at this moment, so an enemy set later does not arm the blast
    // until the block freezes full again.
    if (_enemyInIce) _iceBlast = true;
}

void IceBlockState::PutInCasset() {
    isPickUp = true;
    // isPickUp keeps later heat from starting the move, but one already running must be killed or
    // it would carry the wire on to endPos.
    if (Pickup* wire = _wirePickup.Get()) eng::Tweens::Kill(wire->GetTransform());
}

ENG_REFLECT(IceBlockState, StateBase) {
    ENG_FIELD(OnMelted);
    ENG_FIELD(OnMeltedIsPick);
    ENG_FIELD(OnSoled);
    ENG_FIELD(OnSoledIsPick);
    ENG_FIELD(endPos);
    ENG_FIELD(_anim);
    ENG_FIELD(_wirePickup);
    ENG_FIELD(isPickUp);
    ENG_FIELD(_enemyInIce);
    ENG_FIELD(_iceBlast);
    ENG_FIELD(_prefabParticleDestroy);
    ENG_FIELD(_particleFire);
    ENG_FIELD(monster);
    ENG_FIELD(clip);
    ENG_METHOD(IceMelted);
    ENG_METHOD(IceSoled);
    ENG_METHOD(IceFullSoled);
    ENG_METHOD(PutInCasset);
    ENG_METHOD(SetEnemyInIce);
}

} // namespace game
