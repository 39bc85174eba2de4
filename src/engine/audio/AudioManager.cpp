/*
 * Turns requests for sounds, custom events and playlists into calls on an exchangeable backend. A
 * sound request is recorded, resolved against the sound list and queued as a voice; OnLateTick
 * later starts it, updates its volume and pan, and drops it once it has ended. Music goes to the
 * backend directly, and OnLateTick only moves it on to the next clip. The sound list is loaded on
 * first need, and what it lacks is reported while the game carries on.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"

namespace eng {

namespace {
AudioCall MakeCall(std::string call, std::string group = {}, std::string name = {}) {
    AudioCall c;
    c.call = std::move(call);
    c.group = std::move(group);
    c.name = std::move(name);
    return c;
}
} // namespace

// Starting with a recording backend, and SetBackend refusing null, means `_backend` can be used
// without a null check.
AudioManager::AudioManager(World& world)
    : WorldModule(ModuleRank::Audio)
    , _world(world)
    , _backend(std::make_unique<RecordingAudioBackend>()) {}

AudioManager::~AudioManager() = default;

// Creates the module on first use, so callers need no setup step; code that must not create one
// asks the world with GetModule instead.
AudioManager& AudioManager::Of(World& world) {
    if (auto* m = world.GetModule<AudioManager>()) return *m;
    return *world.AddModule<AudioManager>(world);
}

AudioManager& AudioManager::Current() { return Of(*World::Current()); }

// Voices are not carried over: the old backend is told to stop those it started, and delayed ones
// are dropped too. The mute state and the current playlist do carry over, the clip starting again
// from its beginning unless the playlist is paused.
void AudioManager::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (const Voice& v : _voices)
        if (v.started) _backend->Stop(v.id);
    _backend->StopMusic();
    _voices.clear();
    _backend = std::move(backend);
    _backend->SetMuted(_muted);
    // A list loaded earlier was prepared on the old backend only, so the new one has to be given
    // the effect files here.
    if (const SoundList* list = List()) _backend->Prepare(list->EffectFiles());
    if (!_playlist.empty() && !_playlistPaused) StartClip();
}

// Gives nullptr when the backend in use is of another kind.
RecordingAudioBackend* AudioManager::Recording() {
    return dynamic_cast<RecordingAudioBackend*>(_backend.get());
}

// Takes the call by value, so the frame number and transform name are filled in on a copy and the
// caller's record stays as it was.
void AudioManager::Note(AudioCall call, const Transform* at) {
    call.frame = _world.GetClock().frameCount;
    if (at) call.transform = at->GetGameObject()->GetName();
    _backend->Record(call);
}

// ---- sound list ---------------------------------------------------------------

const SoundList* AudioManager::List() {
    if (SoundList* list = _list.Get()) return list;
    // A failed load is remembered and not tried again, which avoids a load attempt and a warning
    // at every sound.
    if (_listMissing) return nullptr; // said once
    std::vector<LoadError> errors;
    auto* list = dynamic_cast<SoundList*>(
        AssetDatabase::Of(_world).Load(SoundList::Path, RefRequestOf<SoundList>(), &errors));
    if (!list) {
        _listMissing = true;
        std::string why = errors.empty() ? std::string("it does not load") : errors.front().Text();
        Log::Warning(std::string("Audio: no sound list (") + why + "); the game stays silent");
        return nullptr;
    }
    _list = list;
    _backend->Prepare(list->EffectFiles());
    return list;
}

void AudioManager::ReportUnlisted(const std::string& what) {
    // The insert succeeds only for a text not seen before, so each distinct message is logged once
    // however often the sound is asked for.
    if (_unlisted.insert(what).second)
        Log::Warning("Audio: no " + what + " in " + SoundList::Path + "; it stays silent");
}

void AudioManager::CheckListedGroup(const std::string& group) {
    const SoundList* list = List();
    // Without a list nothing is reported per group, since List has already warned that the whole
    // list is missing.
    if (list && !list->FindGroup(group)) ReportUnlisted("sound group '" + group + "'");
}

// Fills in file, loop flag and volume from the sound list. On each early return `file` stays
// empty, which the backend takes as silent; the voice is still queued by Enqueue.
void AudioManager::Resolve(Voice& v) {
    const SoundList* list = List();
    if (!list) return;
    const SoundGroup* group = list->FindGroup(v.group);
    // A group without variations counts as unlisted, which also keeps the random pick below from
    // indexing an empty vector.
    if (!group || group->variations.empty()) {
        ReportUnlisted("sound group '" + v.group + "'");
        return;
    }
    const SoundVariation* variation = nullptr;
    if (v.variation.empty()) {
        variation = &group->variations[size_t(Random::Range(0, int(group->variations.size())))];
        // The picked name is written back so that the backend is told which variation plays, not
        // an empty string.
        v.variation = variation->variation;
    } else {
        variation = list->Find(v.group, v.variation);
    }
    if (!variation) {
        ReportUnlisted("sound '" + v.group + "'/'" + v.variation + "'");
        return;
    }
    v.file = variation->file;
    v.loop = variation->loop;
    // The listed volume scales the requested one: 0.5 asked and 0.8 listed gives 0.4. A negative
    // listed volume counts as 0.
    v.volume *= std::max(0.0f, variation->volume);
}

// ---- sounds -------------------------------------------------------------------

uint64_t AudioManager::PlaySound(const SoundCue& sound, float volume, float pitch, float delay) {
    return PlaySound(std::string(sound.name), volume, pitch, delay, std::string(sound.part));
}

uint64_t AudioManager::PlaySoundAt(const SoundCue& sound, Transform* at, float volume, float pitch,
                                   float delay) {
    return PlaySoundAt(std::string(sound.name), at, volume, pitch, delay, std::string(sound.part));
}

uint64_t AudioManager::PlaySound(const std::string& group, float volume, float pitch, float delay,
                                 const std::string& variation) {
    return Enqueue("PlaySound", group, nullptr, volume, pitch, delay, variation);
}

uint64_t AudioManager::PlaySoundAt(const std::string& group, Transform* at, float volume, float pitch,
                                   float delay, const std::string& variation) {
    return Enqueue("PlaySoundAt", group, at, volume, pitch, delay, variation);
}

// Shared path of PlaySound and PlaySoundAt. The record keeps the arguments as given, while the
// voice gets corrected ones: negative volume and delay become 0, and a pitch of 0 or less becomes
// 1. An empty group is recorded but queues nothing and returns 0. Nothing is heard yet, as even a
// voice without delay waits for OnLateTick.
uint64_t AudioManager::Enqueue(const std::string& call, const std::string& group, Transform* at, float volume,
                               float pitch, float delay, const std::string& variation) {
    AudioCall c = MakeCall(call, group);
    c.variation = variation;
    c.volume = volume;
    c.pitch = pitch;
    c.delay = delay;
    Note(c, at);
    if (group.empty()) return 0;
    Voice v;
    v.id = ++_nextVoice;
    v.group = group;
    v.variation = variation;
    v.volume = std::max(0.0f, volume);
    Resolve(v);
    // Must follow Resolve: BusOf is const and only looks at a list already loaded, and Resolve is
    // what loads it. The bus is fixed here, so a later SetGroupBus does not move voices already
    // queued.
    v.bus = BusOf(group);
    v.spatial = at != nullptr;
    v.at = Ref<Transform>(at);
    if (at) v.lastPosition = at->GetPosition();
    v.pitch = pitch > 0.0f ? pitch : 1.0f;
    v.startAt = _world.GetClock().time + std::max(0.0f, delay);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

// Removes the matching voices, telling the backend only about started ones because it has never
// heard of the delayed ones. The predicate runs during the erase, so it must not change `_voices`.
void AudioManager::StopWhere(const std::function<bool(const Voice&)>& pred) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (!pred(v)) return false;
        if (v.started) _backend->Stop(v.id);
        return true;
    });
}

void AudioManager::StopSoundGroup(const std::string& group) {
    Note(MakeCall("StopSoundGroup", group));
    CheckListedGroup(group);
    StopWhere([&](const Voice& v) { return v.group == group; });
}

void AudioManager::StopAllSoundsOfTransform(const Transform* at) {
    Note(MakeCall("StopAllSoundsOfTransform"), at);
    // Without this return, a null transform would match the voices that were played without one
    // and stop them all.
    if (!at) return;
    StopWhere([&](const Voice& v) { return v.at.Get() == at; });
}

void AudioManager::StopBusOfTransform(const std::string& bus, const Transform* at) {
    AudioCall c;
    c.call = "StopBusOfTransform";
    c.name = bus;
    Note(c, at);
    const SoundList* list = List();
    // A bus is known if SetGroupBus has assigned it to some group or the sound list has it; only a
    // name found in neither is reported.
    bool named = std::any_of(_buses.begin(), _buses.end(), [&](const auto& b) { return b.second == bus; });
    if (list && !named && !list->HasBus(bus)) ReportUnlisted("sound bus '" + bus + "'");
    if (!at) return;
    StopWhere([&](const Voice& v) { return v.bus == bus && v.at.Get() == at; });
}

void AudioManager::StopVoice(uint64_t voice) {
    StopWhere([&](const Voice& v) { return v.id == voice; });
}

// Only marks voices as fading; OnLateTick lowers them and stops them at the end. With a minimum
// age of 0.5, a voice started at 10.0 is left alone at 10.3 and fades at 10.6. Voices already
// fading keep their first fade. The record has no fields of its own for these values, so the age
// goes in `delay` and the fade time in `volume`.
void AudioManager::FadeOutOldSoundGroupVoices(const std::string& group, float minAgeSeconds,
                                              float fadeSeconds) {
    AudioCall c;
    c.call = "FadeOutOldSoundGroupVoices";
    c.group = group;
    c.delay = minAgeSeconds;
    c.volume = fadeSeconds;
    Note(c);
    CheckListedGroup(group);
    double now = _world.GetClock().time;
    for (Voice& v : _voices)
        if (v.group == group && v.started && now - v.startedAt >= minAgeSeconds && v.fadeSeconds <= 0.0f)
            v.fadeSeconds = std::max(fadeSeconds, 1e-4f);
}

// Counts started voices only: a sound requested this frame, or still in its delay, does not count
// until OnLateTick has started it.
bool AudioManager::IsSoundGroupPlaying(const std::string& group) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.started && v.group == group; });
}

// ---- buses --------------------------------------------------------------------

void AudioManager::SetGroupBus(const std::string& group, const std::string& bus) { _buses[group] = bus; }

// A SetGroupBus entry wins over the sound list; without a list, the group's own name serves as its
// bus.
std::string AudioManager::BusOf(const std::string& group) const {
    if (auto it = _buses.find(group); it != _buses.end()) return it->second;
    const SoundList* list = _list.Get();
    return list ? list->BusOf(group) : group;
}

// ---- custom events ------------------------------------------------------------

void AudioManager::FireCustomEvent(const std::string& name, Transform* at) {
    AudioCall c;
    c.call = "FireCustomEvent";
    c.name = name;
    Note(c, at);
    bool heard = false;
    if (const SoundList* list = List())
        for (const EventSound& e : list->customEvents)
            if (e.customEvent == name) {
                // Goes through the public call, so a recording shows a PlaySoundAt after the
                // FireCustomEvent for each matching entry.
                PlaySoundAt(e.group, at, e.volume, 1.0f, 0.0f, e.variation);
                heard = true;
            }
    // Listeners may add or remove listeners: call the ones present now.
    std::vector<Listener> now = _listeners;
    heard = heard || std::any_of(now.begin(), now.end(),
                                 [&](const Listener& l) { return l.name.empty() || l.name == name; });
    // Decided before any listener runs, so what listeners add or remove does not affect the
    // report. A listener with an empty name hears every event and so counts as hearing this one.
    if (!heard && List()) ReportUnlisted("sound for custom event '" + name + "'");
    for (const Listener& l : now) {
        // The copy may hold a listener that an earlier one has just removed, so its id is looked
        // up again in the live list before the call. Listeners added during the event wait for the
        // next one.
        bool stillThere = std::any_of(_listeners.begin(), _listeners.end(),
                                      [&](const Listener& x) { return x.id == l.id; });
        if ((l.name.empty() || l.name == name) && stillThere) l.fn(name, at);
    }
}

// An empty name subscribes to all events. The returned id is what RemoveCustomEventListener needs.
int AudioManager::AddCustomEventListener(const std::string& name, CustomEventListener listener) {
    _listeners.push_back({++_nextListener, name, std::move(listener)});
    return _nextListener;
}

void AudioManager::RemoveCustomEventListener(int id) {
    std::erase_if(_listeners, [&](const Listener& l) { return l.id == id; });
}

// ---- playlists ----------------------------------------------------------------

void AudioManager::DefinePlaylist(const std::string& name, std::vector<std::string> clips) {
    _playlists[name] = std::move(clips);
}

// Clips come from DefinePlaylist first, then from the sound list, then from the given clip alone.
// All checks come before the music is stopped, so a call that finds no clips leaves the running
// playlist as it is.
void AudioManager::StartPlaylist(const std::string& name, const std::string& clip) {
    AudioCall c;
    c.call = "StartPlaylist";
    c.name = name;
    c.clip = clip;
    Note(c);
    auto it = _playlists.find(name);
    std::vector<std::string> clips;
    const SoundList* list = List();
    const MusicPlaylist* listed = list ? list->FindPlaylist(name) : nullptr;
    if (it != _playlists.end())
        clips = it->second;
    else if (listed)
        for (const MusicClip& c : listed->clips)
            clips.push_back(c.clip);
    else if (!clip.empty()) {
        clips = {clip}; // an undefined playlist named with its clip plays that clip
        if (list && _unlisted.insert("playlist '" + name + "'").second)
            Log::Warning("Audio: no playlist '" + name + "' in " + SoundList::Path + "; playing its clip '" +
                         clip + "' alone");
    }
    if (clips.empty()) {
        _unlisted.insert("playlist '" + name + "'");
        Log::Error("Audio: no playlist '" + name + "'; add it to " + SoundList::Path);
        return;
    }
    size_t index = 0;
    if (!clip.empty()) {
        auto found = std::find(clips.begin(), clips.end(), clip);
        if (found == clips.end()) {
            _unlisted.insert("clip '" + clip + "' of playlist '" + name + "'");
            Log::Warning("Audio: playlist '" + name + "' has no clip '" + clip + "'; starting on its first");
        } else
            index = size_t(found - clips.begin());
    }
    _backend->StopMusic();
    _playlist = name;
    _playlistClips = std::move(clips);
    _clipIndex = index;
    _playlistPaused = false;
    StartClip();
}

// Expects `_playlistClips` to be filled and `_clipIndex` to lie within it.
void AudioManager::StartClip() {
    MusicStart music;
    music.clip = _playlistClips[_clipIndex];
    // A single clip loops in the stream itself, without the gap of starting it again.
    music.loop = _playlistClips.size() == 1;
    if (const SoundList* list = List()) {
        const MusicClip* clip = list->FindClip(_playlist, music.clip);
        // Clips given through DefinePlaylist or played alone may be listed under another playlist,
        // so the search widens before the clip is reported as missing.
        if (!clip) clip = list->FindClipAnywhere(music.clip);
        if (clip) {
            music.file = clip->file;
            music.volume = std::max(0.0f, clip->volume);
        } else {
            ReportUnlisted("music clip '" + music.clip + "' of playlist '" + _playlist + "'");
        }
    }
    // Remembered so that OnLateTick does not take a clip that never started for one that has
    // ended.
    _clipFailed = !_backend->PlayMusic(music);
}

void AudioManager::StopPlaylist() {
    // Recorded before the name is cleared, so that the record tells which playlist was stopped.
    Note(MakeCall("StopPlaylist", "", _playlist));
    _backend->StopMusic();
    _playlist.clear();
    _playlistClips.clear();
    _playlistPaused = false;
}

void AudioManager::PausePlaylist() {
    Note(MakeCall("PausePlaylist", "", _playlist));
    if (_playlist.empty()) return;
    // While this is set, OnLateTick does not move on to the next clip, even if the backend reports
    // a paused stream as not playing.
    _playlistPaused = true;
    _backend->PauseMusic(true);
}

void AudioManager::ResumePlaylist() {
    Note(MakeCall("ResumePlaylist", "", _playlist));
    if (_playlist.empty()) return;
    _playlistPaused = false;
    _backend->PauseMusic(false);
}

std::string AudioManager::CurrentClip() const {
    return _playlist.empty() || _playlistClips.empty() ? std::string() : _playlistClips[_clipIndex];
}

// ---- listener and mute ----------------------------------------------------------

void AudioManager::SetListener(AudioListener* listener) { _listener = Ref<AudioListener>(listener); }

void AudioManager::ClearListener(AudioListener* listener) {
    // Only the listener in use is cleared, so disabling an older one does not remove a newer one
    // that has replaced it.
    if (_listener.Get() == listener) _listener = nullptr;
}

void AudioManager::MuteEverything() {
    Note(MakeCall("MuteEverything"));
    // Kept here as well as in the backend so that SetBackend can pass it on. Voices and playlists
    // keep advancing while muted.
    _muted = true;
    _backend->SetMuted(true);
}

void AudioManager::UnmuteEverything() {
    Note(MakeCall("UnmuteEverything"));
    _muted = false;
    _backend->SetMuted(false);
}

// ---- frame --------------------------------------------------------------------

float AudioManager::VoiceVolume(Voice& v, float& pan) {
    pan = 0.0f;
    float volume = v.volume;
    if (v.fadeSeconds > 0.0f) volume *= std::max(0.0f, 1.0f - v.fadeElapsed / v.fadeSeconds);
    if (!v.spatial) return volume;
    // The position is stored while the transform exists, so a voice that outlives its object goes
    // on sounding from where it last was.
    if (Transform* at = v.at.Get()) v.lastPosition = at->GetPosition();
    AudioListener* listener = _listener.Get();
    if (!listener) return volume;
    Transform* ear = listener->GetTransform();
    Vector3 offset = v.lastPosition - ear->GetPosition();
    float distance = glm::length(offset);
    // The lower bound avoids a division by zero when both distances are equal. With distances 1
    // and 50, a sound 25.5 away gives 24.5 / 49 = 0.5, so half the volume.
    float span = std::max(listener->maxDistance - listener->minDistance, 1e-3f);
    volume *= 1.0f - Mathf::Clamp01((distance - listener->minDistance) / span);
    // Pan is the sideways part of the direction to the sound, so one straight to the right gives
    // 0.8 and one straight ahead 0. At almost no distance there is no direction to divide out, and
    // pan stays 0.
    if (distance > 1e-4f) pan = Mathf::Clamp(glm::dot(offset / distance, ear->Right()), -1.0f, 1.0f) * 0.8f;
    return volume;
}

void AudioManager::OnLateTick() {
    const Clock& clock = _world.GetClock();
    double now = clock.time;
    // The index moves on only when the voice is kept, because erasing shifts the next voice into
    // its place. `v` is invalid after an erase, hence the immediate continue.
    for (size_t i = 0; i < _voices.size();) {
        Voice& v = _voices[i];
        float pan = 0.0f;
        if (!v.started) {
            // The small tolerance keeps rounding in the sum of time and delay from holding a due
            // voice back a frame.
            if (now + 1e-9 < v.startAt) {
                ++i;
                continue;
            }
            v.started = true;
            v.startedAt = now;
            float volume = VoiceVolume(v, pan);
            // A voice the backend refuses is dropped at once and never counts as playing.
            if (!_backend->Play({v.id, v.group, v.variation, v.file, volume, pan, v.pitch, v.loop})) {
                _voices.erase(_voices.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
            continue;
        }
        if (!_backend->IsPlaying(v.id)) {
            _voices.erase(_voices.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (v.fadeSeconds > 0.0f) {
            // Fades run on unscaled time, whereas start delays and voice ages are measured on the
            // clock's `time`.
            v.fadeElapsed += clock.unscaledDeltaTime;
            if (v.fadeElapsed >= v.fadeSeconds) {
                _backend->Stop(v.id);
                _voices.erase(_voices.begin() + std::ptrdiff_t(i));
                continue;
            }
        }
        // Other voices keep the volume they started with, so they need no update call each frame.
        if (v.spatial || v.fadeSeconds > 0.0f) {
            float volume = VoiceVolume(v, pan);
            _backend->SetVolume(v.id, volume, pan);
        }
        ++i;
    }
    // Playlists move on to their next clip, round and round.
    if (!_playlist.empty() && !_playlistPaused && !_clipFailed && !_backend->IsMusicPlaying()) {
        // Wraps round: with three clips, index 2 is followed by (2 + 1) % 3 = 0. StartPlaylist
        // refuses an empty clip list, so the divisor is not zero.
        _clipIndex = (_clipIndex + 1) % _playlistClips.size();
        StartClip();
    }
    _backend->Update(clock.unscaledDeltaTime);
}

// Voices still in their delay are dropped without a Stop, as the backend never received them.
void AudioManager::OnShutdown() {
    for (const Voice& v : _voices)
        if (v.started) _backend->Stop(v.id);
    _voices.clear();
    _backend->StopMusic();
}

} // namespace eng
