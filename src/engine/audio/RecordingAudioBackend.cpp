/*
 * Simulates playback on a clock of its own, which only Update moves forward. Play gives each voice
 * an end time on that clock, and Update drops the voices whose time has come, so IsPlaying just
 * asks whether the voice is still in the map. Music is a single end time handled in the same way.
 * The lists of calls and starts grow until Clear.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <limits>

namespace eng {

void RecordingAudioBackend::SetLength(const std::string& group, const std::string& variation, float seconds) {
    _lengths[group + "/" + variation] = seconds;
}

void RecordingAudioBackend::SetMissing(const std::string& group, const std::string& variation) {
    _missing.push_back(group + "/" + variation);
}

std::vector<AudioCall> RecordingAudioBackend::Calls(const std::string& call) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : _calls)
        if (c.call == call) out.push_back(c);
    return out;
}

// Empties the records only: the clock, the voices and music still playing, the set lengths and the
// missing entries all stay.
void RecordingAudioBackend::Clear() {
    _calls.clear();
    _started.clear();
    _music.clear();
    _musicStarts.clear();
}

// The exact variation wins, then the group's own entry stored with an empty variation, then one
// second.
float RecordingAudioBackend::LengthOf(const std::string& group, const std::string& variation) const {
    if (auto it = _lengths.find(group + "/" + variation); it != _lengths.end()) return it->second;
    if (auto it = _lengths.find(group + "/"); it != _lengths.end()) return it->second;
    return 1.0f;
}

bool RecordingAudioBackend::Play(const VoiceStart& v) {
    std::string key = v.group + "/" + v.variation;
    if (std::find(_missing.begin(), _missing.end(), key) != _missing.end()) return false;
    _started.push_back({v, _now});
    // A higher pitch plays the file faster.
    float pitch = v.pitch > 0.0f ? v.pitch : 1.0f;
    // A 1 s voice at pitch 2 ends 0.5 s from now. A looping voice gets an infinite end, which
    // Update never reaches, so Stop has to remove it.
    const double endsAt =
        v.loop ? std::numeric_limits<double>::infinity() : _now + LengthOf(v.group, v.variation) / pitch;
    _playing[v.voice] = {endsAt, v.volume, v.pan};
    return true;
}

void RecordingAudioBackend::Stop(uint64_t voice) { _playing.erase(voice); }

void RecordingAudioBackend::SetVolume(uint64_t voice, float volume, float pan) {
    if (auto it = _playing.find(voice); it != _playing.end()) {
        it->second.volume = volume;
        it->second.pan = pan;
    }
}

bool RecordingAudioBackend::IsPlaying(uint64_t voice) const { return _playing.count(voice) > 0; }

bool RecordingAudioBackend::PlayMusic(const MusicStart& music) {
    if (std::find(_missing.begin(), _missing.end(), "music/" + music.clip) != _missing.end()) return false;
    _music.push_back(music.clip);
    _musicStarts.push_back(music);
    _musicEndsAt = music.loop ? std::numeric_limits<double>::infinity() : _now + musicLength;
    _musicPaused = false;
    return true;
}

// A negative end time means that no music is loaded.
void RecordingAudioBackend::StopMusic() { _musicEndsAt = -1.0; }

void RecordingAudioBackend::PauseMusic(bool paused) { _musicPaused = paused; }

bool RecordingAudioBackend::IsMusicPlaying() const {
    return _musicEndsAt >= 0.0 && (_musicPaused || _now < _musicEndsAt);
}

void RecordingAudioBackend::Update(float unscaledDeltaTime) {
    _now += unscaledDeltaTime;
    // The end moves along with the clock during a pause: with the clock at 10 and the end at 60, a
    // 5 s pause gives 15 and 65, still 50 s to play.
    if (_musicPaused && _musicEndsAt >= 0.0) _musicEndsAt += unscaledDeltaTime;
    std::erase_if(_playing, [&](const auto& p) { return p.second.endsAt <= _now; });
}

} // namespace eng
