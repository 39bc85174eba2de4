/*
 * Switches a boss body between its plain collider and its ragdoll rig and plays the body's sounds.
 * Awake starts AfterDoor, which waits out the door animation and then lets ShowRig put one of the
 * two forms in charge; Kill ends in the ragdoll form whichever was chosen. The sound methods pair
 * a fixed playlist or group name with a clip or variation from the designer data.
 */
#include "game/mechanics/boss/Monster.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundList.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Waits.h"

namespace game {

namespace {
// The boss's playlist and the group of its death sound; the clip and the variation are scene data.
const eng::SoundCue& BossPlaylist = eng::Playlist<"BossStart">;
const eng::SoundCue& EnemyGroup = eng::Sound<"Enemy">;
} // namespace

void Monster::Awake() { StartCoroutine(AfterDoor()); }

std::vector<eng::DataIssue> Monster::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!animator) issues.push_back({"animator", "set it to the animator that walks this body"});
    if (!puppetMaster) issues.push_back({"puppetMaster", "set it to the ragdoll rig of this body"});
    if (!shootTargetTransform)
        issues.push_back({"shootTargetTransform", "set it to the point on this body the weapons aim at"});
    if (!triggerCollider) issues.push_back({"triggerCollider", "set it to the body's trigger collider"});
    if (!collisionCollider)
        issues.push_back({"collisionCollider", "set it to the plain collider the body walks in on"});
    eng::SoundList::CheckPlaylist(*this, "SoundStart", std::string(BossPlaylist.name), SoundStart, issues);
    // Voice is a whole sound group while Death is one variation inside the fixed group, so the two
    // checks take their names in different places.
    eng::SoundList::CheckSound(*this, "Voice", Voice, "", issues);
    eng::SoundList::CheckSound(*this, "Death", std::string(EnemyGroup.name), Death, issues);
    return issues;
}

eng::Transform* Monster::TriggerColliderTransform() const {
    return triggerCollider ? triggerCollider->GetTransform() : nullptr;
}

void Monster::Kill() {
    // Only the trigger component is disabled, but the plain collider's whole object is switched
    // off, as ShowRig does it.
    if (triggerCollider) triggerCollider->SetEnabled(false);
    if (collisionCollider) collisionCollider->GetGameObject()->SetActive(false);
    if (!puppetMaster) return; // no rig to go limp
    // The rig can still be hidden here, before the door delay is over or with puppetActive false,
    // so it is shown before it goes limp.
    puppetMaster->Show();
    puppetMaster->Kill();
}

void Monster::PlaySoundStart() {
    eng::AudioManager& audio = eng::AudioManager::Current();
    audio.StopPlaylist();
    audio.StartPlaylist(std::string(BossPlaylist.name), SoundStart);
}

void Monster::PlayVoice() {
    if (Voice.empty()) return;
    // MonsterController::OnHit stops the sounds of this same trigger transform at death, so a new
    // place for the voice needs a change there too.
    eng::Transform* at = TriggerColliderTransform();
    eng::AudioManager::Current().PlaySoundAt(Voice, at ? at : GetTransform(), 1.0f);
}

void Monster::PlayDeath() {
    if (Death.empty()) return;
    eng::AudioManager::Current().PlaySoundAt(std::string(EnemyGroup.name), GetTransform(), 1.0f, 1.0f, 0.0f,
                                             Death);
}

eng::Routine Monster::AfterDoor() {
    co_await eng::WaitForSeconds(doorAnimDelay);
    ShowRig(puppetActive);
}

void Monster::ShowRig(bool rig) {
    if (puppetMaster) puppetMaster->SetVisible(rig);
    // Rig and plain collider switch in opposite directions: true shows the rig and turns the
    // collider's object off, false does the reverse.
    if (collisionCollider) collisionCollider->GetGameObject()->SetActive(!rig);
}

ENG_REFLECT(Monster, eng::Component) {
    ENG_FIELD(doorAnimDelay);
    ENG_FIELD(puppetMaster);
    ENG_FIELD(shootTargetTransform);
    ENG_FIELD(animator);
    ENG_FIELD(triggerCollider);
    ENG_FIELD(collisionCollider);
    ENG_FIELD(puppetActive);
    ENG_FIELD(SoundStart);
    ENG_FIELD(Voice);
    ENG_FIELD(Death);
    ENG_METHOD(Kill);
    ENG_METHOD(PlaySoundStart);
    ENG_METHOD(PlayVoice);
    ENG_METHOD(PlayDeath);
    ENG_METHOD(AnimationAttackEvent);
}

} // namespace game
