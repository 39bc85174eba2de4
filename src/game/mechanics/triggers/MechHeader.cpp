/*
 * Seats an item in this object when a hand connects. Start hooks PutIn and a sound to
 * OnHandConnect; PutIn called directly does the same work without the sound.
 */
#include "game/mechanics/triggers/MechHeader.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "game/player/Hand.h"

namespace game {

void MechHeader::Start() {
    OnHandConnect.AddListener(eng::WeakCallback(this, [](MechHeader& self) {
        self.PutIn();
        eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Effect", "put">, self.GetTransform());
    }));
}

void MechHeader::PutIn() {
    if (eng::GameObject* item = putedObject.Get()) {
        eng::Transform* t = item->GetTransform();
        t->SetParent(GetTransform(), false);
        // Zeroed after the parent is set, since local values count from the new parent.
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalEulerAngles({0, 0, 0});
    }
    CounterReducer();
    // The item is seated here by now, so the hand drops it before being sent home.
    if (Hand* hand = ConnectedHand()) hand->DropItem(nullptr);
    ReturnHand();
    OnPutIn.Invoke();
}

ENG_REFLECT(MechHeader, MechTrigger) {
    ENG_FIELD(putedObject);
    ENG_FIELD(OnPutIn);
    ENG_METHOD(PutIn);
}

} // namespace game
