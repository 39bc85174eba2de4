#pragma once
// The device backend over SDL2_mixer: voices and music clips from the files
// the sound list names (Ogg Vorbis or WAV, paths under the assets folder).
// Effects are decoded when first played and kept, so each is decoded once and
// only the sounds a run plays take memory (the files are small: a first play
// decodes in a millisecond or so); music is streamed from its file by the
// mixer's own thread. A missing file is silent and logged once, when the
// list's files are handed over (Prepare). Pitch is made by resampling the
// decoded sound (kept per pitch).
//
// Without a usable sound device it plays to SDL's dummy driver, so the game
// runs the same; ALSA's own error printing is switched off, so that case
// shows only the game's one log line.

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(std::string assetsRoot = "assets");
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // State
    bool IsOpen() const { return _open; }
    // True when no device could be opened and the dummy driver plays instead.
    bool UsesDummyDriver() const { return _dummy; }
    // Effect files decoded so far (each once; missing ones not counted).
    int DecodedCount() const;
    // Decodes these effect files now, those not decoded yet.
    void Decode(const std::vector<std::string>& effectFiles);

    // AudioBackend
    bool Play(const VoiceStart& v) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume, float pan) override;
    bool IsPlaying(uint64_t voice) const override;
    void Prepare(const std::vector<std::string>& effectFiles) override;
    bool PlayMusic(const MusicStart& music) override;
    void StopMusic() override;
    void PauseMusic(bool paused) override;
    bool IsMusicPlaying() const override;
    void SetMuted(bool muted) override;

private:
    struct Channel {
        uint64_t voice = 0;
        Mix_Chunk* chunk = nullptr;
        int volume = 128;
    };
    bool Open();
    Mix_Chunk* Decoded(const std::string& file);
    Mix_Chunk* Chunk(const std::string& file, float pitch);
    Mix_Chunk* Resampled(Mix_Chunk* source, float pitch);
    bool Readable(const std::string& file) const;
    void ReportMissing(const std::string& file);
    int ChannelOf(uint64_t voice) const;

    std::string _root;
    bool _open = false;
    bool _dummy = false;
    bool _muted = false;
    int _format = 0;
    int _channelsPerFrame = 2;
    std::map<std::string, Mix_Chunk*> _chunks;  // by file; nullptr: no file
    std::map<std::string, Mix_Chunk*> _pitched; // "file@pitch"
    std::set<std::string> _missingReported;
    std::vector<Channel> _channels;
    std::unordered_map<uint64_t, int> _voiceChannel;
    Mix_Music* _music = nullptr;
    int _musicVolume = 128;
};

} // namespace eng
