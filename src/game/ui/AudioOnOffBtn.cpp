/*
 * Restores the saved mute choice at start, then lets the toggle drive it. Start-up and later
 * changes both go through Apply, so pictures and sound follow the same value.
 */
#include "game/ui/AudioOnOffBtn.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

namespace game {

void AudioOnOffBtn::Start() {
    // Only a stored 1 counts as muted; any other number leaves the sound on.
    const bool muted = eng::PlayerPrefs::GetInt(MuteKey, 0) == 1;
    Apply(muted);
    if (eng::Toggle* toggle = m_OnOffBtn.Get()) {
        // Set without notifying, because the value was just read from the preferences and applied;
        // the listener is added afterwards for real changes.
        toggle->SetIsOnWithoutNotify(muted);
        toggle->onValueChanged.AddListener(eng::WeakCallback(this, &AudioOnOffBtn::Changed));
    }
}

std::vector<eng::DataIssue> AudioOnOffBtn::CheckData() const {
    if (m_OnOffBtn) return {};
    return {{"m_OnOffBtn", "set it to the sound toggle (on = muted)"}};
}

void AudioOnOffBtn::Changed(bool muted) {
    eng::PlayerPrefs::SetInt(MuteKey, muted ? 1 : 0);
    Apply(muted);
}

void AudioOnOffBtn::Apply(bool muted) {
    if (back) back->SetSprite(muted ? backOff.Get() : backOn.Get());
    if (soundImage) soundImage->SetSprite(muted ? soundOff.Get() : soundOn.Get());
    if (muted)
        eng::AudioManager::Current().MuteEverything();
    else
        eng::AudioManager::Current().UnmuteEverything();
}

ENG_REFLECT(AudioOnOffBtn, eng::Component) {
    ENG_FIELD(m_OnOffBtn);
    ENG_FIELD(back);
    ENG_FIELD(soundImage);
    ENG_FIELD(backOff);
    ENG_FIELD(backOn);
    ENG_FIELD(soundOn);
    ENG_FIELD(soundOff);
}

} // namespace game
