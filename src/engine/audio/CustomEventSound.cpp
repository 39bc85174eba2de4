/*
 * While enabled, hears every custom event of the world's AudioManager and answers the matching
 * ones with a sound at its own transform, not at the one the event was fired at.
 */
#include "engine/audio/CustomEventSound.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

ENG_REFLECT(CustomEventSound, eng::Component) {
    ENG_FIELD(customEvent);
    ENG_FIELD(group);
    ENG_FIELD(variation);
    ENG_FIELD(volume);
    ENG_FIELD(onlyWhenFiredHere);
}

void CustomEventSound::OnEnable() {
    AudioManager& audio = AudioManager::Of(*GetGameObject()->GetWorld());
    // Listens to every event so that a changed event name applies at once.
    _listener = audio.AddCustomEventListener("", [this](const std::string& name, Transform* at) {
        // With onlyWhenFiredHere set, an event fired at another transform, or at none, is ignored.
        if (name != customEvent || (onlyWhenFiredHere && at != GetTransform())) return;
        AudioManager::Of(*GetGameObject()->GetWorld())
            .PlaySoundAt(group, GetTransform(), volume, 1.0f, 0.0f, variation);
    });
}

void CustomEventSound::OnDisable() {
    // Of would add a manager when missing; GetModule only looks for one.
    if (auto* audio = GetGameObject()->GetWorld()->GetModule<AudioManager>(); audio && _listener)
        audio->RemoveCustomEventListener(_listener);
    _listener = 0;
}

std::vector<DataIssue> CustomEventSound::CheckData() const {
    std::vector<DataIssue> issues;
    // The issue points at the field to correct: the variation when one is named, otherwise the
    // group.
    SoundList::CheckSound(*this, variation.empty() ? "group" : "variation", group, variation, issues);
    return issues;
}

} // namespace eng
