#pragma once
// Crossbow: turns toward its current target, shoots on a wired call and
// works through its list of targets: when a bolt hits the current target the
// crossbow turns to the next. Shoot fires the one reusable bolt, which must
// be brought back (BoltReturned) before the next shot; ShootAndReload fires a
// fresh copy of boltPrefab each time and reloads by itself. Both wait
// reloadTime before the next shot. Sounds are the audio custom events
// "Shoot" and "ReturnToCrossbow" fired at the crossbow.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/crossbow/CrossbowBolt.h"

namespace game {

class CrossbowHitActionObject;

class Crossbow : public eng::Component {
    ENG_TYPE(Crossbow)
public:
    // Designer data
    eng::EventList<> OnReload;                  // ShootAndReload has reloaded
    eng::Ref<eng::Transform> crossbowTransform; // the part that turns
    eng::Ref<eng::Animator> shootAnim;
    eng::Vector3 crossbowLookAtOffset{0, 180, 0}; // Euler angles added after facing the target
    std::vector<eng::Ref<ActionObject>> targets;
    eng::Ref<eng::Object> boltPrefab;        // fresh bolts: a prefab asset or a live bolt object
    eng::Ref<CrossbowBolt> bolt;             // the reusable bolt lying on the crossbow
    eng::Ref<eng::Transform> boltOnCrossbow; // the visible bolt, where fresh bolts start
    float shootForce = 3.0f;
    float reloadTime = 2.0f; // seconds
    bool lookInUpdate = false;
    eng::Vector3 _scale{1, 1, 1}; // of fresh bolts

    // Lifecycle
    void Start() override;
    void Update() override;
    // The turning part is set; every target entry is set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Fires the reusable bolt (not while reloading or without it).
    void Shoot();
    // Fires a fresh bolt and reloads by itself.
    void ShootAndReload();
    // The reusable bolt is back on the crossbow.
    void BoltReturned();
    void ResetTarget(ActionObject* target);
    void NextTarget();
    void EnableActionOnHitBolt();

    int CurrentTargetIndex() const { return _curTarget; }
    ActionObject* CurrentTarget() const;
    bool Reloading() const { return _reloading; }
    bool HasBolt() const { return _hasBolt; }

private:
    void LookToTarget();
    void Listen(CrossbowBolt& shot);
    void OnBoltHit(CrossbowHitActionObject* hit);
    void Launch(CrossbowBolt& shot) const;
    CrossbowBolt* MakeFreshBolt() const;
    eng::Routine ReloadWait();
    eng::Routine Reload();
    void Fired();

    int _curTarget = 0;
    bool _reloading = false;
    bool _hasBolt = true;
    eng::Tween _look;
};

} // namespace game
