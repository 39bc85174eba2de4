#pragma once
// AudioManager: the game's sounds by group and variation, buses, custom
// events, music playlists and the master mute. A world module, added on first
// use; its backend records calls (RecordingAudioBackend) until the windowed
// runner installs the device backend (SdlAudioBackend), so headless runs
// never open an audio device.
//
// What plays comes from the sound list (SoundList, assets/config/SoundList.json):
// each group's variations with their files, volumes and loop flags, each
// group's bus (by default the bus of its own name), the playlists' clips and
// the sounds of custom events. With no variation asked, a random listed one
// plays; a name the list lacks stays silent and is logged once. Code names
// its sounds with SoundCue.h (`eng::Sound<"Effect", "put">`) so that
// `--check-assets` checks them; the string forms are for names from scene data.
//
// Delays are in game time; a sound at a transform follows it while it lives
// (3D: quieter with distance from the AudioListener and panned to its side)
// and plays on where it last was when the transform goes. Voices start and
// end in the frame's service-tick phase.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundCue.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {

class AudioListener;
class RecordingAudioBackend;
class SoundList;
class Transform;
class World;

class AudioManager : public WorldModule {
public:
    explicit AudioManager(World& world);
    ~AudioManager() override;

    // The audio manager of a world, added when missing.
    static AudioManager& Of(World& world);
    static AudioManager& Current();

    // Backend
    // Replaces the backend (what plays is stopped first) and hands it the sound list's effect files.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    // The backend when it is the recording one, else nullptr.
    RecordingAudioBackend* Recording();

    // Sounds (return a voice id, 0 when nothing will play)
    // A 2D sound.
    uint64_t PlaySound(const std::string& group, float volume = 1.0f, float pitch = 1.0f, float delay = 0.0f,
                       const std::string& variation = "");
    // A 3D sound at a transform (follows it).
    uint64_t PlaySoundAt(const std::string& group, Transform* at, float volume = 1.0f, float pitch = 1.0f,
                         float delay = 0.0f, const std::string& variation = "");
    // The same with a name of the code (its variation as given, "" = any).
    uint64_t PlaySound(const SoundCue& sound, float volume = 1.0f, float pitch = 1.0f, float delay = 0.0f);
    uint64_t PlaySoundAt(const SoundCue& sound, Transform* at, float volume = 1.0f, float pitch = 1.0f,
                         float delay = 0.0f);
    void StopSoundGroup(const std::string& group);
    void StopSoundGroup(const SoundCue& group) { StopSoundGroup(std::string(group.name)); }
    void StopAllSoundsOfTransform(const Transform* at);
    void StopBusOfTransform(const std::string& bus, const Transform* at);
    void StopBusOfTransform(const SoundCue& bus, const Transform* at) {
        StopBusOfTransform(std::string(bus.name), at);
    }
    void StopVoice(uint64_t voice);
    // Fades out (over fadeSeconds) the voices of a group that have played at least minAgeSeconds.
    void FadeOutOldSoundGroupVoices(const std::string& group, float minAgeSeconds, float fadeSeconds);
    void FadeOutOldSoundGroupVoices(const SoundCue& group, float minAgeSeconds, float fadeSeconds) {
        FadeOutOldSoundGroupVoices(std::string(group.name), minAgeSeconds, fadeSeconds);
    }
    bool IsSoundGroupPlaying(const std::string& group) const;
    // Voices waiting for their delay or playing.
    int VoiceCount() const { return int(_voices.size()); }

    // Buses
    // Puts a group on a bus, over what the sound list says.
    void SetGroupBus(const std::string& group, const std::string& bus);
    std::string BusOf(const std::string& group) const;

    // Custom events at a transform
    using CustomEventListener = std::function<void(const std::string& name, Transform* at)>;
    // Plays the event's listed sounds at the transform (2D without one) and calls its listeners.
    void FireCustomEvent(const std::string& name, Transform* at);
    void FireCustomEvent(const SoundCue& event, Transform* at) {
        FireCustomEvent(std::string(event.name), at);
    }
    // Listens to one event by name, or to every event when the name is empty; returns an id.
    int AddCustomEventListener(const std::string& name, CustomEventListener listener);
    void RemoveCustomEventListener(int id);

    // Playlists (the sound list's, streamed, looping through their clips; one clip loops without a gap)
    // Defines a playlist of listed clips over the sound list's own of that name.
    void DefinePlaylist(const std::string& name, std::vector<std::string> clips);
    // Starts a playlist, on a named clip of it when given (else its first).
    void StartPlaylist(const std::string& name, const std::string& clip = "");
    void StartPlaylist(const SoundCue& playlist) {
        StartPlaylist(std::string(playlist.name), std::string(playlist.part));
    }
    void StopPlaylist();
    void PausePlaylist();
    void ResumePlaylist();
    const std::string& CurrentPlaylist() const { return _playlist; }
    std::string CurrentClip() const;
    bool IsPlaylistPlaying() const { return !_playlist.empty() && !_playlistPaused; }

    // Sound list
    // The world's sound list (loaded on first use), or nullptr when it has none.
    const SoundList* List();
    // What was asked for that the list lacks, each once, as the log named it ("sound group 'X'").
    const std::set<std::string>& Unlisted() const { return _unlisted; }

    // Listener (AudioListener components set themselves)
    void SetListener(AudioListener* listener);
    void ClearListener(AudioListener* listener);

    // Mute
    void MuteEverything();
    void UnmuteEverything();
    bool IsMuted() const { return _muted; }

    // Frame
    void OnLateTick() override;
    void OnShutdown() override;

private:
    struct Voice {
        uint64_t id;
        std::string group;
        std::string variation;
        std::string file;
        bool loop = false;
        std::string bus;
        Ref<Transform> at;
        bool spatial = false;
        Vector3 lastPosition{0, 0, 0};
        float volume = 1.0f;
        float pitch = 1.0f;
        double startAt = 0.0; // game time
        bool started = false;
        double startedAt = 0.0;
        float fadeSeconds = 0.0f; // > 0 while fading out
        float fadeElapsed = 0.0f;
    };
    uint64_t Enqueue(const std::string& call, const std::string& group, Transform* at, float volume,
                     float pitch, float delay, const std::string& variation);
    void Note(AudioCall call, const Transform* at = nullptr);
    // Volume and pan of a voice now (distance, fading).
    float VoiceVolume(Voice& v, float& pan);
    void StopWhere(const std::function<bool(const Voice&)>& pred);
    void StartClip();
    // The listed file, volume and loop flag of a voice; picks a variation when none is asked.
    void Resolve(Voice& v);
    void ReportUnlisted(const std::string& what);
    // Reports a group the list lacks (stopping or fading it does nothing).
    void CheckListedGroup(const std::string& group);

    World& _world;
    std::unique_ptr<AudioBackend> _backend;
    Ref<SoundList> _list; // empty again when the assets are reloaded
    bool _listMissing = false;
    std::set<std::string> _unlisted;
    std::vector<Voice> _voices;
    uint64_t _nextVoice = 0;
    std::map<std::string, std::string> _buses;
    struct Listener {
        int id;
        std::string name;
        CustomEventListener fn;
    };
    std::vector<Listener> _listeners;
    int _nextListener = 0;
    std::map<std::string, std::vector<std::string>> _playlists;
    std::string _playlist;
    std::vector<std::string> _playlistClips;
    size_t _clipIndex = 0;
    bool _clipFailed = false;
    bool _playlistPaused = false;
    bool _muted = false;
    Ref<AudioListener> _listener;
};

} // namespace eng
