/*
 * Waits for the room's open event and runs the opening as a routine, so the tween, the release of
 * the physics parts and the sound follow in order. The subscription lasts only while the door is
 * enabled.
 */
#include "game/meta/MetaDoor.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCallback.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenAnimation.h"
#include "game/meta/OpeningZone.h"

namespace game {

void MetaDoor::OnEnable() {
    if (!openingZone) return;
    // Remembers the room actually subscribed to, because the token is valid for that room's event
    // only and openingZone could be changed before OnDisable.
    _subscribedTo = openingZone;
    _token = openingZone->OnOpenZoneEvent.Subscribe(eng::WeakCallback(this, &MetaDoor::OnZoneOpened));
}

void MetaDoor::OnDisable() {
    if (_subscribedTo) _subscribedTo->OnOpenZoneEvent.Unsubscribe(_token);
    _subscribedTo = nullptr;
}

std::vector<eng::DataIssue> MetaDoor::CheckData() const {
    if (!openingZone)
        return {{"openingZone", "set it to the room (OpeningZone) whose opening opens the door"}};
    return {};
}

void MetaDoor::OnZoneOpened() { StartCoroutine(OpenRoutine()); }

eng::Routine MetaDoor::OpenRoutine() {
    if (dOTweenAnimation) dOTweenAnimation->Play();
    // Gives the tween a head start of 0.45 s. Bodies released at once would fall under physics
    // while the animation is only beginning.
    co_await eng::WaitForSeconds(ReleaseDelay);
    for (const auto& body : bodies)
        if (body) body->SetKinematic(false);
    // Null entries in either list are skipped, so one empty slot does not stop the rest of the
    // door from opening.
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(true);
    if (!openDoorSound.empty())
        eng::AudioManager::Current().PlaySoundAt(openDoorSound, GetTransform(), 1.0f, 1.0f, 0.0f,
                                                 variationName);
    eng::Log::Info("MetaDoor '" + GetGameObject()->GetName() + "' is open");
}

ENG_REFLECT(MetaDoor, eng::Component) {
    ENG_FIELD(openingZone);
    ENG_FIELD(dOTweenAnimation);
    ENG_FIELD(bodies);
    ENG_FIELD(colliders);
    ENG_FIELD(openDoorSound);
    ENG_FIELD(variationName);
}

} // namespace game
