// The change of floor in the shipped game, headless, with its real rooms:
// - BM_FinishFrame: the frame that runs GameController::Finish (the old rooms
//   destroyed, the next level composed, its six rooms built, room 0 started),
//   as a share of a 60 fps frame (goal: at most 0.5).
// - BM_ThreeFloorAutoplay: --autoplay from a fresh save until three floors are
//   done, as simulated seconds per wall second (goal: at least 1000).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/ScriptedTap.h"
#include "engine/ui/UiModule.h"
#include "game/autoplay/RoomAutoplay.h"
#include "game/integrations/ConsentState.h"
#include "game/level/GameController.h"
#include "game/level/MetaGameManager.h"
#include "support/TestWorld.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The level scene started as `twohands --headless --scene Game [--autoplay]` starts it, on a fresh save.
class HeadlessGame {
public:
    explicit HeadlessGame(bool autoplay) {
        eng::PlayerPrefs::Store().ResetToMemory();
        game::ConsentState::SkipFlow();
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto* player = world.AddModule<eng::ScriptedPlayer>();
        if (autoplay) world.AddModule<game::RoomAutoplay>(world);
        eng::UiModule::Install(world);
        eng::ScriptedTap::Connect(world, *player);
        world.AddModule<eng::RenderModule>(world, false);
        auto& services = eng::Container::Of(world);
        services.InstallProjectContext();
        services.InitializeServices();
        eng::SceneManager::Of(world).LoadScene("Game");
        world.StepFrames(2);
        level = world.FindObjectOfType<game::GameController>();
        meta = services.Resolve<game::MetaGameManager>();
    }
    ~HeadlessGame() { game::ConsentState::ResetForTests(); }

    eng::test::TestWorld world;
    game::GameController* level = nullptr;
    game::MetaGameManager* meta = nullptr;
};

void BM_FinishFrame(benchmark::State& state) {
    HeadlessGame game(false);
    double total = 0.0;
    for (auto _ : state) {
        // The last change is over once its old elevator is gone.
        while (game.level->IsFloorChanging())
            game.world.StepFrames(1);
        const auto start = std::chrono::steady_clock::now();
        game.level->Finish(0.5f);
        game.world.StepFrames(1);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["share_of_60fps_frame"] =
        benchmark::Counter(total / kFrameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["rooms_built"] = double(game.level->CurrLevel().size());
}

void BM_ThreeFloorAutoplay(benchmark::State& state) {
    double simulated = 0.0;
    int unfinished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>(true);
        const double start = game->world.GetClock().unscaledTime;
        state.ResumeTiming();
        while (game->meta->CurStageNum() < 3 && game->world.GetClock().unscaledTime - start < 3000.0)
            game->world.StepFrames(1);
        state.PauseTiming();
        simulated += game->world.GetClock().unscaledTime - start;
        if (game->meta->CurStageNum() < 3) ++unfinished;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["unfinished_runs"] = unfinished;
}

BENCHMARK(BM_FinishFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ThreeFloorAutoplay)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
