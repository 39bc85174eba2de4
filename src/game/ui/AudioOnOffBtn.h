#pragma once
// AudioOnOffBtn: the sound toggle (on = muted). It starts from the saved
// "AudioMute" (absent: sound on) and stores every change there, muting or
// unmuting every sound of the audio manager and swapping its pictures.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Image;
class Sprite;
class Toggle;
} // namespace eng

namespace game {

class AudioOnOffBtn : public eng::Component {
    ENG_TYPE(AudioOnOffBtn)
public:
    static constexpr const char* MuteKey = "AudioMute";

    // Designer data
    eng::Ref<eng::Toggle> m_OnOffBtn; // on = muted
    eng::Ref<eng::Image> back;
    eng::Ref<eng::Image> soundImage;
    eng::Ref<eng::Sprite> backOff;
    eng::Ref<eng::Sprite> backOn;
    eng::Ref<eng::Sprite> soundOn;
    eng::Ref<eng::Sprite> soundOff;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

private:
    void Changed(bool muted);
    void Apply(bool muted);
};

} // namespace game
