#pragma once
// An audio backend that plays nothing and writes everything down: the calls
// the manager received, the voices it started, the music clips. Voices last
// a set length (1 s unless told otherwise; looping ones until stopped), so
// playing/stopping can be tested.
// The default backend, so that headless runs never open an audio device.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class RecordingAudioBackend : public AudioBackend {
public:
    // A voice as started.
    struct StartedVoice {
        VoiceStart start;
        double at = 0.0; // unscaled seconds since the backend was made
    };

    // Set-up
    // Seconds a voice of the group (and variation, "" = any) lasts.
    void SetLength(const std::string& group, const std::string& variation, float seconds);
    // Variations (group/variation) that have no file: their voices do not start.
    void SetMissing(const std::string& group, const std::string& variation);

    // Records
    const std::vector<AudioCall>& Calls() const { return _calls; }
    // Calls of one kind ("PlaySoundAt"), in order.
    std::vector<AudioCall> Calls(const std::string& call) const;
    const std::vector<StartedVoice>& Started() const { return _started; }
    const std::vector<std::string>& MusicPlayed() const { return _music; }
    const std::vector<MusicStart>& MusicStarted() const { return _musicStarts; }
    int PlayingVoiceCount() const { return int(_playing.size()); }
    bool Muted() const { return _muted; }
    void Clear();

    // AudioBackend
    bool Play(const VoiceStart& v) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume, float pan) override;
    bool IsPlaying(uint64_t voice) const override;
    bool PlayMusic(const MusicStart& music) override;
    void StopMusic() override;
    void PauseMusic(bool paused) override;
    bool IsMusicPlaying() const override;
    void SetMuted(bool muted) override { _muted = muted; }
    void Update(float unscaledDeltaTime) override;
    void Record(const AudioCall& call) override { _calls.push_back(call); }

    // Music clips last this long (seconds).
    float musicLength = 60.0f;

private:
    struct Playing {
        double endsAt;
        float volume;
        float pan;
    };
    float LengthOf(const std::string& group, const std::string& variation) const;

    std::vector<AudioCall> _calls;
    std::vector<StartedVoice> _started;
    std::vector<std::string> _music;
    std::vector<MusicStart> _musicStarts;
    std::map<uint64_t, Playing> _playing;
    std::map<std::string, float> _lengths; // "group/variation" or "group/"
    std::vector<std::string> _missing;
    double _now = 0.0;
    double _musicEndsAt = -1.0;
    bool _musicPaused = false;
    bool _muted = false;
};

} // namespace eng
