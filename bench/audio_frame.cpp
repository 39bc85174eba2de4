// The audio path's cost on the main thread: a busy frame that starts eight
// effects at once at moving objects while a music clip streams, played
// through SDL2_mixer (dummy driver) from the game's own sound list, and the
// one-time decoding of every effect when the device backend is installed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundList.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// SDL picks its audio driver from the environment when audio is initialised, so the variable has
// to be set before the backend is constructed. Afterwards it is removed rather than restored, so a
// value the process was started with is gone after the first call.
std::unique_ptr<SdlAudioBackend> DummyDevice(const std::string& root) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto sdl = std::make_unique<SdlAudioBackend>(root);
    unsetenv("SDL_AUDIODRIVER");
    return sdl;
}

// Sums regular files at every depth, in units of 1024 * 1024 bytes. This form of the iterator
// throws if the folder cannot be opened.
double FolderMegabytes(const std::filesystem::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return double(bytes) / (1024.0 * 1024.0);
}

void BM_BusyAudioFrame(benchmark::State& state) {
    test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    AudioManager& audio = AudioManager::Of(world);
    // The backend is in place before the playlist starts, and the playlist starts once outside the
    // loop, so no iteration pays for starting it.
    audio.SetBackend(DummyDevice(world.Assets().Root()));
    audio.StartPlaylist(Playlist<"BossStart", "main">);
    std::vector<Transform*> at;
    for (int i = 0; i < 8; ++i)
        at.push_back(GameObject::Create("prop")->GetTransform());
    const SoundCue effects[8] = {
        Sound<"Effect", "put">,          Sound<"Interectiv", "take">,
        Sound<"Effect", "explosion">,    Sound<"Effect", "powerdUp">,
        Sound<"Water", "rain">,          Sound<"click", "click">,
        Sound<"Enemy", "monsterAppear">, Sound<"footstepsPlayer", "footstepsNormal">};
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 8; ++i) {
            // Object i goes to (i, 0, 2), from x = 0 to x = 7. Even indexes pass 1.1 as the last
            // argument below and odd ones 1.0.
            at[size_t(i)]->SetPosition({float(i), 0.0f, 2.0f});
            audio.PlaySoundAt(effects[i], at[size_t(i)], 1.0f, i % 2 ? 1.0f : 1.1f);
        }
        world.Step(float(FrameSeconds)); // the voices start, 3D volumes update, the music goes on
        // Stopping is part of the measured time. It also keeps the effects of one iteration from
        // sounding on into the next and adding to its cost.
        for (Transform* t : at)
            audio.StopAllSoundsOfTransform(t);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Seconds per iteration over the frame length, as a percentage: 0.0001 s per iteration gives
    // 0.6.
    state.counters["frame_share_pct"] = 100.0 * seconds / double(state.iterations()) / FrameSeconds;
    state.counters["sounds_MB"] = FolderMegabytes(std::string(TWOHANDS_SOURCE_DIR) + "/assets/sounds");
    state.SetLabel(
        "8 effects started and stopped + streamed music; goal: share <= 1% of 16.67 ms, folder <= 8 MB");
}
BENCHMARK(BM_BusyAudioFrame)->Unit(benchmark::kMicrosecond);

void BM_DecodeEveryEffectOnce(benchmark::State& state) {
    test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    const SoundList* list = SoundList::Of(world);
    if (!list) {
        state.SkipWithError("no sound list");
        return;
    }
    std::vector<std::string> files = list->EffectFiles();
    for (auto _ : state) {
        // A new backend in each iteration has nothing decoded yet; its construction and
        // destruction are timed along with the decoding.
        auto sdl = DummyDevice(world.Assets().Root());
        sdl->Decode(files);
        benchmark::DoNotOptimize(sdl->DecodedCount());
    }
    state.counters["effects"] = double(files.size());
    state.SetLabel("opening the device and decoding every listed effect (each is decoded on its first play)");
}
BENCHMARK(BM_DecodeEveryEffectOnce)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
