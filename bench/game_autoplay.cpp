// The shipped game headless: the "Game" scene (its level container, rooms,
// hands and interface, with the project services and a preference store on
// disk, set up as `twohands --headless --scene Game --autoplay` does) played
// under --autoplay from a data folder whose container has played the tutorial
// floor, through the first regular floor up to the elevator. Reported as simulated seconds per wall second
// (goal: at least 2000). Start-up (services and the scene) is not timed.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/ScriptedTap.h"
#include "engine/ui/UiModule.h"
#include "game/autoplay/RoomAutoplay.h"
#include "game/integrations/ConsentState.h"
#include "game/level/GameController.h"
#include "game/level/Stage.h"

namespace {

namespace fs = std::filesystem;
constexpr float FrameDt = 1.0f / 60.0f;
constexpr double FloorLimitSeconds = 300.0;
// The tutorial floor is short and not what players spend their time in: start one floor on.
constexpr const char* PlayedTutorial =
    R"({"SaveDatas":{"MetaSaveData":"{\"LastPlayedConteiner\":\"MainLevels\",)"
    R"(\"LevelContainers\":[{\"Name\":\"MainLevels\",\"NumLevel\":1}]}"}})";

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool InElevator(const eng::Ref<game::GameController>& level) {
    game::Stage* room = level ? level->GetCurrStage() : nullptr;
    return room && room->type == game::StageType::Loading;
}

void BM_GameFloorAutoplay(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("twohands-bench-autoplay-" + std::to_string(getpid()));
    eng::Log::SetStderrEnabled(false);
    eng::AssetDatabase::SetDefaultRoot(TWOHANDS_SOURCE_DIR "/assets");
    double simulated = 0, wall = 0, cpu = 0;
    int unfinished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        eng::PlayerPrefs::OpenInDataDir(data);
        eng::PlatformSharedPrefs::OpenInDataDir(data);
        eng::PlayerPrefs::SetString("LocalSaveDatas", PlayedTutorial);
        {
            eng::World world;
            world.MakeCurrent();
            world.AddModule<eng::ScriptedPlayer>();
            world.AddModule<game::RoomAutoplay>(world);
            eng::UiModule::Install(world);
            eng::ScriptedTap::Connect(world, *world.GetModule<eng::ScriptedPlayer>());
            world.AddModule<eng::PrefsModule>(world);
            world.AddModule<eng::RenderModule>(world, false);
            auto& services = eng::Container::Of(world);
            services.InstallProjectContext();
            services.InitializeServices();
            game::ConsentState::SkipFlow();
            if (!eng::SceneManager::Of(world).LoadScene("Game")) {
                state.SkipWithError("the Game scene does not load");
                break;
            }
            eng::Ref<game::GameController> level(world.FindObjectOfType<game::GameController>());
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuSeconds();
            double played = 0;
            while (!InElevator(level) && played < FloorLimitSeconds) {
                world.Step(FrameDt);
                played += FrameDt;
            }
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            cpu += ThreadCpuSeconds() - cpuStart;
            state.PauseTiming();
            simulated += played;
            unfinished += InElevator(level) ? 0 : 1;
        }
        eng::PlayerPrefs::Close();
        eng::PlatformSharedPrefs::Close();
        state.ResumeTiming();
    }
    fs::remove_all(data);
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated / wall);
    // The same against the thread's CPU time, which waiting for a busy machine's CPU does not count.
    state.counters["simulated_s_per_cpu_s"] = benchmark::Counter(simulated / cpu);
    state.counters["floor_simulated_s"] = benchmark::Counter(simulated / double(state.iterations()));
    state.counters["unfinished_runs"] = unfinished;
    state.SetLabel("shipped Game scene, first floor after the tutorial under autoplay; goal >= 2000 "
                   "simulated s per wall s");
}
BENCHMARK(BM_GameFloorAutoplay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
