#pragma once
// IceBlockState: an ice block with a wire pickup frozen in it (and possibly
// the room's boss). Heat plays its ice clip forward (melting) and draws the
// wire out to endPos; cold plays the clip backward. The clip's events tell
// the room: melted or frozen again, each with or without the wire already
// put in its holder. Once the block froze full (its "IceFullSoled" event)
// with the enemy inside, the next heat is an ice blast: the boss is frozen
// into the block, which shakes for 1 s, hits the boss (a 1 s stun), bursts
// into its effect and is gone with the boss.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/fireice/StateBase.h"

namespace eng {
class Animator;
class AnimationClip;
} // namespace eng

namespace game {

class MonsterController;
class Pickup;

class IceBlockState : public StateBase {
    ENG_TYPE(IceBlockState)
public:
    // Designer data
    eng::EventList<> OnMelted;
    eng::EventList<> OnMeltedIsPick;
    eng::EventList<> OnSoled;
    eng::EventList<> OnSoledIsPick;
    eng::Vector3 endPos{0, 0, 0}; // where the wire pickup is drawn to
    eng::Ref<eng::Animator> _anim;
    eng::Ref<Pickup> _wirePickup;
    bool isPickUp = false; // the wire was put in its holder
    bool _enemyInIce = false;
    bool _iceBlast = false; // the next heat bursts the block
    eng::Ref<eng::GameObject> _prefabParticleDestroy;
    eng::Ref<eng::GameObject> _particleFire;
    eng::Ref<MonsterController> monster; // the boss frozen inside, if any
    eng::Ref<eng::AnimationClip> clip;   // taken from the animator when created

    // Seconds the ice blast stuns the boss for (beyond its door delay).
    static constexpr float BlastStunSeconds = 1.0f;

    // Lifecycle
    // Solid from creation, with the animator's first clip.
    void Awake() override;
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Reactions
    void OnlyFrost() override;
    void OnlyFire() override;
    void FireAndFrost() override;
    void Stopped() override;

    // Animation events
    void IceMelted();
    void IceSoled();
    void IceFullSoled();

    // Operations
    // The wire is in its holder: it stays where it is now.
    void PutInCasset();
    bool EnemyInIce() const { return _enemyInIce; }
    void SetEnemyInIce(bool value) { _enemyInIce = value; }
    bool IceBlast() const { return _iceBlast; }

private:
    void Blast();
    void Burst();
};

} // namespace game
