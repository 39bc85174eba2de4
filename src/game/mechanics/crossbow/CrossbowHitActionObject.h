#pragma once
// CrossbowHitActionObject: a crossbow target, a completion-contract prop that
// a bolt completes when it hits it (while canComplete) and that holds the
// bolt stuck in it (SetKinematickOnHit). When the hand pulls a bolt's hand
// target out of it, OnHandReturn is raised; it relays the crossbow's
// OnReload as OnCrossBowReload.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class Crossbow;

class CrossbowHitActionObject : public ActionObject {
    ENG_TYPE(CrossbowHitActionObject)
public:
    // Designer data
    bool SetKinematickOnHit = true; // a bolt that hits sticks in it
    eng::EventList<> OnHandReturn;  // the hand pulled the bolt out
    eng::EventList<> OnCrossBowReload;
    eng::Ref<Crossbow> _crossbow;
    bool isResetTarget = false; // becomes the crossbow's first target when it starts

    // Lifecycle
    void Start() override;

    // Operations
    // The bolt's hand target now stuck in this target.
    void SetPickUp(Pickup* boltPickUp);
    void CrossbowReload() { OnCrossBowReload.Invoke(); }

private:
    void OnHandReturnEvent();

    eng::Ref<Pickup> _curBoltPickup;
    int _pickupListener = 0;
};

} // namespace game
