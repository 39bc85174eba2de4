/*
 * Ties the item to the hand that reaches it: the connect event runs PutToHand, which registers the
 * item with the hand and parents it to the hand's transform. The drop, fall and press actions ask
 * ConnectedHand again on each call and do nothing while no hand is attached.
 */
#include "game/level/Pickup.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCallback.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "game/player/Hand.h"

namespace game {

void Pickup::Start() {
    OnUse.AddListener([] {});
    OnHandConnect.AddListener(eng::WeakCallback(this, [](Pickup& self) {
        // The take sound plays even when PutToHand returns early, as it does under debugMode.
        self.PutToHand();
        eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Interectiv", "take">, self.GetTransform());
    }));
}

std::vector<eng::DataIssue> Pickup::CheckData() const {
    // The base class's issues come first and the item's own are appended to them.
    std::vector<eng::DataIssue> issues = MechTrigger::CheckData();
    if (targetTrigger.Get() == this)
        issues.push_back(
            {"targetTrigger", "an item cannot be carried to itself; set it to the holder it goes to"});
    if (debugMode)
        issues.push_back({"debugMode", "it keeps the item from ever being taken; turn it off outside room "
                                       "inspection"});
    return issues;
}

void Pickup::PutToHand() {
    // debugMode holds the item in release builds too; only the warning is limited to development
    // builds.
    if (debugMode) {
        if (eng::Application::IsDevelopmentBuild())
            eng::Log::Warning("Pickup '" + GetGameObject()->GetName() +
                              "': debugMode keeps the item in place");
        return;
    }
    Hand* hand = ConnectedHand();
    if (!hand) return;
    hand->PickupItem(this);
    GetTransform()->SetParent(hand->GetTransform(), true);
}

void Pickup::DropPickup() {
    // The hand gets the item's Rigidbody here, where PickupItem gets the item itself.
    if (Hand* hand = ConnectedHand()) hand->DropItem(GetComponent<eng::Rigidbody>());
}

void Pickup::FallPickup() {
    if (Hand* hand = ConnectedHand()) hand->FallItem(GetComponent<eng::Rigidbody>());
}

void Pickup::PutNow() {
    if (Hand* hand = ConnectedHand()) hand->DownHand();
}

void Pickup::SetScale(float scale) { GetTransform()->SetLocalScale({scale, scale, scale}); }

ENG_REFLECT(Pickup, MechTrigger) {
    ENG_FIELD(type);
    ENG_FIELD(debugMode);
    ENG_FIELD(targetTrigger);
    ENG_METHOD(PutToHand);
    ENG_METHOD(DropPickup);
    ENG_METHOD(FallPickup);
    ENG_METHOD(UnBlock);
    ENG_METHOD(BlockCassette);
    ENG_METHOD(PutNow);
    ENG_METHOD(SetTrigger);
    ENG_METHOD(RemoveTrigger);
    ENG_METHOD(SetScale);
}

} // namespace game
