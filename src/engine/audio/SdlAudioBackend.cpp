/*
 * Plays the manager's voices and music through SDL_mixer. Open picks a real device or the dummy
 * driver; if both fail, _open stays false and the playing calls do nothing. Play takes a decoded
 * chunk from the cache, resampled when the pitch differs from 1, puts it on a free mixer channel
 * and records which voice holds that channel. Later calls reach the voice through ChannelOf, which
 * detects that the channel has finished or been reused. Volumes are stored apart from what the
 * mixer is told, so that unmuting can restore them.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

namespace eng {

namespace {
// Upper limit of voices sounding at once; Play refuses a further one.
constexpr int MixChannels = 32;
constexpr int MaxVolume = MIX_MAX_VOLUME;

// Pitch in whole hundredths, so 1.234 and 1.231 both give "123" and share one resampled copy.
std::string PitchKey(float pitch) { return std::to_string(int(std::lround(pitch * 100.0f))); }

// ALSA prints its configuration errors (no card, no such device) to stderr
// itself while SDL probes it; the game's own log line already tells.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    // Loaded once and kept: SDL loads the same library, whose error handler is global.
    static void* const alsa = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        // Without the library or the symbol nothing is installed, and opening the device goes on
        // as usual.
        if (lib)
            if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
                set(&IgnoreAlsaError);
        return lib;
    }();
    (void)alsa;
}
} // namespace

SdlAudioBackend::SdlAudioBackend(std::string assetsRoot)
    : _root(std::move(assetsRoot)) {
    _open = Open();
}

// Playback is halted before anything is freed, since the mixer reads the chunks while they play.
// The two caches never hold the same chunk, so none is freed twice; null entries stand for files
// or pitches that failed.
SdlAudioBackend::~SdlAudioBackend() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto* chunks : {&_pitched, &_chunks})
        for (auto& [key, chunk] : *chunks)
            if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    SilenceAlsa();
    auto tryOpen = [] {
        // A failed try shuts the audio subsystem down again, so that the next one initialises it
        // afresh and picks up the changed driver variable.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!tryOpen()) {
        // Copied now, because the second try can overwrite SDL's error text.
        std::string why = SDL_GetError();
        // No device (a server, a container): the dummy driver keeps the game's timing the same.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!tryOpen()) {
            Log::Error("Audio: cannot open the dummy driver either (" + std::string(SDL_GetError()) +
                       "); the game runs without sound");
            return false;
        }
        _dummy = true;
        Log::Info("Audio: no sound device (" + why + "); playing to the dummy driver");
    }
    // The device may have opened with other settings than those asked for, and Resampled must read
    // the samples in their actual layout. At least one channel is assumed, as it divides by that
    // number.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    _format = format;
    _channelsPerFrame = std::max(1, channels);
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning("Audio: no Ogg Vorbis decoder (" + std::string(Mix_GetError()) +
                     "); Ogg files stay silent");
    Mix_AllocateChannels(MixChannels);
    _channels.assign(MixChannels, Channel{});
    return true;
}

bool SdlAudioBackend::Readable(const std::string& file) const {
    // The list is data: a path that would leave the assets folder is never opened.
    return AssetDatabase::IsSafePath(file) && std::filesystem::is_regular_file(_root + "/" + file);
}

void SdlAudioBackend::ReportMissing(const std::string& file) {
    // Each file is reported once, however often it is asked for.
    if (!_missingReported.insert(file).second) return;
    const std::string path = _root + "/" + file;
    if (!AssetDatabase::IsSafePath(file))
        Log::Warning("Audio: sound file '" + file + "' leaves the assets folder; it stays silent");
    else if (!std::filesystem::is_regular_file(path))
        Log::Warning("Audio: no sound file " + path + "; it stays silent");
    else
        Log::Warning("Audio: cannot decode " + path + " (" + Mix_GetError() + "); it stays silent");
}

// A failure is cached as null too, so a missing or broken file is neither read nor decoded again
// on later plays.
Mix_Chunk* SdlAudioBackend::Decoded(const std::string& file) {
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    std::string path = _root + "/" + file;
    Mix_Chunk* chunk = Readable(file) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!chunk) ReportMissing(file);
    return _chunks.emplace(file, chunk).first->second;
}

// Only checked here: decoding every effect at start would hold the whole list in memory.
void SdlAudioBackend::Prepare(const std::vector<std::string>& effectFiles) {
    if (!_open) return;
    for (const std::string& file : effectFiles)
        if (!Readable(file)) ReportMissing(file);
}

// Fills the cache ahead of time, so that the first Play of these files need not wait for decoding.
void SdlAudioBackend::Decode(const std::vector<std::string>& effectFiles) {
    if (!_open) return;
    for (const std::string& file : effectFiles)
        Decoded(file);
}

int SdlAudioBackend::DecodedCount() const {
    return int(
        std::count_if(_chunks.begin(), _chunks.end(), [](const auto& c) { return c.second != nullptr; }));
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::string& file, float pitch) {
    if (file.empty()) return nullptr; // not in the sound list: the manager has said so
    Mix_Chunk* source = Decoded(file);
    // A pitch within half a hundredth of 1, such as 1.003, plays the source itself.
    if (!source || std::abs(pitch - 1.0f) < 0.005f) return source;
    std::string key = file + "@" + PitchKey(pitch);
    auto p = _pitched.find(key);
    if (p == _pitched.end()) p = _pitched.emplace(key, Resampled(source, pitch)).first;
    // When resampling failed, the null is kept in the cache and the sound plays at its original
    // pitch.
    return p->second ? p->second : source;
}

// Builds a new chunk by linear interpolation, reading the source at pitch times the speed. At
// pitch 1.5, 1000 frames become 666, and output frame 3 reads position 4.5, half of frame 4 and
// half of frame 5. Only native 16-bit samples are handled; for other formats, a pitch of zero or
// less, or under two frames it returns null.
Mix_Chunk* SdlAudioBackend::Resampled(Mix_Chunk* source, float pitch) {
    if (_format != AUDIO_S16SYS || pitch <= 0.0f) return nullptr;
    const size_t channels = size_t(_channelsPerFrame);
    const size_t frames = source->alen / (sizeof(Sint16) * channels);
    if (frames < 2) return nullptr;
    const size_t outFrames = std::max<size_t>(1, size_t(double(frames) / pitch));
    // Allocated with SDL's allocator because Mix_FreeChunk releases both blocks later.
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * sizeof(Sint16)));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    for (size_t j = 0; j < outFrames; ++j) {
        double src = double(j) * pitch;
        // Both indices stop at the last frame, so interpolation at the end repeats it instead of
        // reading past the buffer.
        size_t i0 = std::min(size_t(src), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double f = src - double(i0);
        for (size_t c = 0; c < channels; ++c)
            out[j * channels + c] =
                Sint16(double(in[i0 * channels + c]) * (1.0 - f) + double(in[i1 * channels + c]) * f);
    }
    chunk->allocated = 1; // Mix_FreeChunk frees the samples too
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = Uint32(outFrames * channels * sizeof(Sint16));
    chunk->volume = source->volume;
    return chunk;
}

// The voice map can be out of date, as the mixer frees a channel by itself when a sound ends and
// Play may hand it to another voice. The channel therefore counts only while it still belongs to
// this voice, is playing, and plays the same chunk; otherwise the result is -1.
int SdlAudioBackend::ChannelOf(uint64_t voice) const {
    auto it = _voiceChannel.find(voice);
    if (it == _voiceChannel.end()) return -1;
    const Channel& ch = _channels[size_t(it->second)];
    if (ch.voice != voice || !Mix_Playing(it->second) || Mix_GetChunk(it->second) != ch.chunk) return -1;
    return it->second;
}

bool SdlAudioBackend::Play(const VoiceStart& v) {
    if (!_open) return false;
    Mix_Chunk* chunk = Chunk(v.file, v.pitch);
    if (!chunk) return false;
    // The first -1 asks for any free channel; the loop count is -1 for endless and 0 for playing
    // once.
    int channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    if (channel < 0 || channel >= int(_channels.size())) return false; // every channel busy
    // The channel record and the map entry must both be in place before SetVolume, which finds the
    // channel through them.
    _channels[size_t(channel)] = {v.voice, chunk,
                                  int(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MaxVolume))};
    _voiceChannel[v.voice] = channel;
    SetVolume(v.voice, v.volume, v.pan);
    return true;
}

void SdlAudioBackend::Stop(uint64_t voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
    // Erased even when the sound has already ended, so the map does not keep finished voices.
    _voiceChannel.erase(voice);
}

void SdlAudioBackend::SetVolume(uint64_t voice, float volume, float pan) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Channel& ch = _channels[size_t(channel)];
    ch.volume = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MaxVolume));
    // While muted the new volume is only remembered; SetMuted applies it later.
    Mix_Volume(channel, _muted ? 0 : ch.volume);
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning lowers the far side and leaves the near one full: pan 0.5 gives left 127 and right
    // 254, pan 0 gives 254 on both.
    Mix_SetPanning(channel, Uint8(std::lround(254.0f * std::min(1.0f, 1.0f - pan))),
                   Uint8(std::lround(254.0f * std::min(1.0f, 1.0f + pan))));
}

bool SdlAudioBackend::IsPlaying(uint64_t voice) const { return ChannelOf(voice) >= 0; }

bool SdlAudioBackend::PlayMusic(const MusicStart& music) {
    if (!_open) return false;
    // The previous clip is halted and freed first, so a new clip that fails to load leaves
    // silence, not the old music.
    StopMusic();
    if (music.file.empty()) return false; // not in the sound list: the manager has said so
    std::string path = _root + "/" + music.file;
    // Streamed: the mixer decodes the file as it plays.
    _music = Readable(music.file) ? Mix_LoadMUS(path.c_str()) : nullptr;
    if (!_music) {
        ReportMissing(music.file);
        return false;
    }
    _musicVolume = int(std::lround(std::clamp(music.volume, 0.0f, 1.0f) * MaxVolume));
    Mix_VolumeMusic(_muted ? 0 : _musicVolume);
    return Mix_PlayMusic(_music, music.loop ? -1 : 0) == 0;
}

void SdlAudioBackend::StopMusic() {
    if (!_open) return;
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
}

void SdlAudioBackend::PauseMusic(bool paused) {
    if (!_open) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

bool SdlAudioBackend::IsMusicPlaying() const {
    // A paused clip counts as playing, so a pause is not taken for the end of the clip.
    return _open && _music && (Mix_PlayingMusic() || Mix_PausedMusic());
}

// Muting sets the volumes to zero but stops nothing: voices and music run on and are heard again
// at their present position. The flag is kept even without a device.
void SdlAudioBackend::SetMuted(bool muted) {
    _muted = muted;
    if (!_open) return;
    for (size_t i = 0; i < _channels.size(); ++i)
        Mix_Volume(int(i), muted ? 0 : _channels[i].volume);
    Mix_VolumeMusic(muted ? 0 : _musicVolume);
}

} // namespace eng
