/*
 * Links a target to its crossbow and to the bolt stuck in it. Start hooks the crossbow's reload
 * event and may claim the first target slot; SetPickUp then listens to a bolt's hand target until
 * the hand has returned once.
 */
#include "game/mechanics/crossbow/CrossbowHitActionObject.h"

#include "engine/core/WeakCallback.h"
#include "game/mechanics/crossbow/Crossbow.h"

namespace game {

void CrossbowHitActionObject::Start() {
    if (!_crossbow) return; // a target of no crossbow
    _crossbow->OnReload.AddListener(eng::WeakCallback(this, &CrossbowHitActionObject::CrossbowReload));
    if (isResetTarget) _crossbow->ResetTarget(this);
}

void CrossbowHitActionObject::SetPickUp(Pickup* boltPickUp) {
    if (!boltPickUp) return; // no hand target to follow
    _curBoltPickup = boltPickUp;
    _pickupListener = boltPickUp->OnHandReturn.AddListener(
        eng::WeakCallback(this, &CrossbowHitActionObject::OnHandReturnEvent));
}

void CrossbowHitActionObject::OnHandReturnEvent() {
    OnHandReturn.Invoke();
    // The listener is removed after one return, since a reused bolt may next hit another target
    // and must no longer report here.
    if (Pickup* pickup = _curBoltPickup.Get()) pickup->OnHandReturn.RemoveListener(_pickupListener);
    _curBoltPickup = nullptr;
}

ENG_REFLECT(CrossbowHitActionObject, ActionObject) {
    ENG_FIELD(SetKinematickOnHit);
    ENG_FIELD(OnHandReturn);
    ENG_FIELD(OnCrossBowReload);
    ENG_FIELD(_crossbow);
    ENG_FIELD(isResetTarget);
    ENG_METHOD(CrossbowReload);
}

} // namespace game
