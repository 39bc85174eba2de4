#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int MixChannels = 32;
constexpr int MaxVolume = MIX_MAX_VOLUME;

std::string PitchKey(float pitch) { return std::to_string(int(std::lround(pitch * 100.0f))); }
} // namespace

SdlAudioBackend::SdlAudioBackend(std::string assetsRoot)
    : _root(std::move(assetsRoot)) {
    _open = Open();
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [key, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!tryOpen()) {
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
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    _format = format;
    _channelsPerFrame = std::max(1, channels);
    Mix_AllocateChannels(MixChannels);
    _channels.assign(MixChannels, Channel{});
    return true;
}

void SdlAudioBackend::ReportMissing(const std::string& path) {
    if (_missingReported.insert(path).second)
        Log::Warning("Audio: no sound file " + path + "; it stays silent");
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::string& group, const std::string& variation, float pitch) {
    std::string base = group + "/" + variation;
    auto it = _chunks.find(base);
    if (it == _chunks.end()) {
        std::string path = _root + "/sounds/" + base + ".wav";
        Mix_Chunk* chunk = std::filesystem::exists(path) ? Mix_LoadWAV(path.c_str()) : nullptr;
        if (!chunk) ReportMissing(path);
        it = _chunks.emplace(base, chunk).first;
    }
    Mix_Chunk* source = it->second;
    if (!source || std::abs(pitch - 1.0f) < 0.005f) return source;
    std::string key = base + "@" + PitchKey(pitch);
    auto p = _chunks.find(key);
    if (p == _chunks.end()) p = _chunks.emplace(key, Resampled(source, pitch)).first;
    return p->second ? p->second : source;
}

Mix_Chunk* SdlAudioBackend::Resampled(Mix_Chunk* source, float pitch) {
    if (_format != AUDIO_S16SYS || pitch <= 0.0f) return nullptr;
    const size_t channels = size_t(_channelsPerFrame);
    const size_t frames = source->alen / (sizeof(Sint16) * channels);
    if (frames < 2) return nullptr;
    const size_t outFrames = std::max<size_t>(1, size_t(double(frames) / pitch));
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

int SdlAudioBackend::ChannelOf(uint64_t voice) const {
    auto it = _voiceChannel.find(voice);
    if (it == _voiceChannel.end()) return -1;
    const Channel& ch = _channels[size_t(it->second)];
    if (ch.voice != voice || !Mix_Playing(it->second) || Mix_GetChunk(it->second) != ch.chunk) return -1;
    return it->second;
}

bool SdlAudioBackend::Play(const VoiceStart& v) {
    if (!_open) return false;
    Mix_Chunk* chunk = Chunk(v.group, v.variation, v.pitch);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0 || channel >= int(_channels.size())) return false; // every channel busy
    _channels[size_t(channel)] = {v.voice, chunk,
                                  int(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MaxVolume))};
    _voiceChannel[v.voice] = channel;
    SetVolume(v.voice, v.volume, v.pan);
    return true;
}

void SdlAudioBackend::Stop(uint64_t voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
    _voiceChannel.erase(voice);
}

void SdlAudioBackend::SetVolume(uint64_t voice, float volume, float pan) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Channel& ch = _channels[size_t(channel)];
    ch.volume = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MaxVolume));
    Mix_Volume(channel, _muted ? 0 : ch.volume);
    pan = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, Uint8(std::lround(254.0f * std::min(1.0f, 1.0f - pan))),
                   Uint8(std::lround(254.0f * std::min(1.0f, 1.0f + pan))));
}

bool SdlAudioBackend::IsPlaying(uint64_t voice) const { return ChannelOf(voice) >= 0; }

std::vector<std::string> SdlAudioBackend::Variations(const std::string& group) {
    auto it = _variations.find(group);
    if (it != _variations.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_root + "/sounds/" + group, ec))
        if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return _variations[group] = names;
}

bool SdlAudioBackend::PlayMusic(const std::string& clip) {
    if (!_open) return false;
    StopMusic();
    std::string path = _root + "/sounds/music/" + clip + ".wav";
    _music = std::filesystem::exists(path) ? Mix_LoadMUS(path.c_str()) : nullptr;
    if (!_music) {
        ReportMissing(path);
        return false;
    }
    Mix_VolumeMusic(_muted ? 0 : MaxVolume);
    return Mix_PlayMusic(_music, 0) == 0;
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
    return _open && _music && (Mix_PlayingMusic() || Mix_PausedMusic());
}

void SdlAudioBackend::SetMuted(bool muted) {
    _muted = muted;
    if (!_open) return;
    for (size_t i = 0; i < _channels.size(); ++i)
        Mix_Volume(int(i), muted ? 0 : _channels[i].volume);
    Mix_VolumeMusic(muted ? 0 : MaxVolume);
}

} // namespace eng
