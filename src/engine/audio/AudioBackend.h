#pragma once
// What the audio manager needs from a sound output: voices (one playing
// sound file each), a music stream for playlists, and a master mute. The
// manager resolves names to files through the sound list and also reports
// every call it receives, for backends that record.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// One audio-manager call with its arguments (what a recording backend keeps).
struct AudioCall {
    int64_t frame = 0;
    std::string call;      // "PlaySound", "PlaySoundAt", "StopSoundGroup", "FireCustomEvent", ...
    std::string group;     // sound group
    std::string variation; // as asked ("" = any)
    std::string name;      // bus, custom event or playlist
    std::string clip;      // playlist clip
    std::string transform; // name of the transform's object ("" for none)
    float volume = 1.0f;
    float pitch = 1.0f;
    float delay = 0.0f;
};

// A voice to start.
struct VoiceStart {
    uint64_t voice = 0;
    std::string group;
    std::string variation;
    std::string file;    // under the assets folder, from the sound list ("" = not listed: silent)
    float volume = 1.0f; // after the listed volume and 3D attenuation
    float pan = 0.0f;    // -1 left .. 1 right
    float pitch = 1.0f;
    bool loop = false; // plays until stopped
};

// A music clip to start.
struct MusicStart {
    std::string clip;
    std::string file; // under the assets folder ("" = not listed: silent)
    float volume = 1.0f;
    bool loop = false; // round and round without a gap
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Voices
    // Starts a voice; false when there is nothing to play (the voice ends at once).
    virtual bool Play(const VoiceStart& v) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume, float pan) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // The effect files of the sound list, handed over once it is known: a backend that reads files checks
    // them here, so a missing one is told at start.
    virtual void Prepare(const std::vector<std::string>& /*effectFiles*/) {}

    // Music (playlists)
    // Starts a music clip from its beginning; false when it cannot be played.
    virtual bool PlayMusic(const MusicStart& music) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic(bool paused) = 0;
    virtual bool IsMusicPlaying() const = 0;

    // Master
    virtual void SetMuted(bool muted) = 0;
    // Once per frame, after the manager's own work.
    virtual void Update(float /*unscaledDeltaTime*/) {}
    // Every call the manager receives.
    virtual void Record(const AudioCall& /*call*/) {}
};

} // namespace eng
