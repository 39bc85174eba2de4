/*
 * Keeps the world's audio manager told which listener is in use as listeners are enabled and
 * disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

ENG_REFLECT(AudioListener, eng::Component) {
    ENG_FIELD(minDistance);
    ENG_FIELD(maxDistance);
}

void AudioListener::OnEnable() { AudioManager::Of(*GetGameObject()->GetWorld()).SetListener(this); }

void AudioListener::OnDisable() {
    // GetModule, unlike Of, does not create a manager just to clear a listener.
    if (auto* audio = GetGameObject()->GetWorld()->GetModule<AudioManager>()) audio->ClearListener(this);
}

} // namespace eng
