#pragma once
// The device backend over SDL2_mixer: voices from
// <assetsRoot>/sounds/<group>/<variation>.wav, music from
// <assetsRoot>/sounds/music/<clip>.wav. Without a usable sound device it
// plays to SDL's dummy driver, so the game runs the same. A missing file is
// silent and logged once. Pitch is made by resampling the sound.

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

    // AudioBackend
    bool Play(const VoiceStart& v) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume, float pan) override;
    bool IsPlaying(uint64_t voice) const override;
    std::vector<std::string> Variations(const std::string& group) override;
    bool PlayMusic(const std::string& clip) override;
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
    Mix_Chunk* Chunk(const std::string& group, const std::string& variation, float pitch);
    Mix_Chunk* Resampled(Mix_Chunk* source, float pitch);
    void ReportMissing(const std::string& path);
    int ChannelOf(uint64_t voice) const;

    std::string _root;
    bool _open = false;
    bool _dummy = false;
    bool _muted = false;
    int _format = 0;
    int _channelsPerFrame = 2;
    std::map<std::string, Mix_Chunk*> _chunks; // "group/variation@pitch"; nullptr: no file
    std::set<std::string> _missingReported;
    std::map<std::string, std::vector<std::string>> _variations;
    std::vector<Channel> _channels;
    std::unordered_map<uint64_t, int> _voiceChannel;
    Mix_Music* _music = nullptr;
};

} // namespace eng
