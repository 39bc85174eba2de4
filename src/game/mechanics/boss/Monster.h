#pragma once
// Monster: one variant of the room boss, a complete animated body with its
// ragdoll rig, colliders and sounds. It comes through the door on its plain
// collision collider; doorAnimDelay seconds after it is made the ragdoll rig
// takes over (puppetActive) or the plain collider stays. Kill lets the rig go
// limp.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ragdoll/Ragdoll.h"
#include "engine/routine/Routine.h"

namespace game {

class Monster : public eng::Component {
    ENG_TYPE(Monster)
public:
    // Designer data
    float doorAnimDelay = 1.0f; // seconds the door animation takes
    eng::Ref<eng::Ragdoll> puppetMaster;
    eng::Ref<eng::Transform> shootTargetTransform; // where the aiming point sits on this body
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Collider> triggerCollider;
    eng::Ref<eng::Collider> collisionCollider;
    bool puppetActive = true;          // the rig takes over after the door animation
    std::string SoundStart = "main";   // clip of the "BossStart" playlist
    std::string Voice = "Tubbo_voice"; // sound group of the voice
    std::string Death = "death";       // "Enemy" variation of the death sound

    // Lifecycle
    void Awake() override;
    // The animator, rig, colliders and aiming point are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    float DoorAnimDelay() const { return doorAnimDelay; }
    eng::Transform* ShootTargetTransform() const { return shootTargetTransform.Get(); }
    eng::Animator* Animator() const { return animator.Get(); }
    eng::Transform* TriggerColliderTransform() const;

    // Operations
    // The body dies: colliders off, the rig shown and limp.
    void Kill();
    void PlaySoundStart();
    void PlayVoice();
    void PlayDeath();
    // Target of the attack animation's event; does nothing.
    void AnimationAttackEvent() {}

private:
    eng::Routine AfterDoor();
    void ShowRig(bool rig);
};

} // namespace game
