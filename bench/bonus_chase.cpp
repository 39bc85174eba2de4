// The bonus chase (Bonus_1) played by its own solution script, headless: the
// cost of one frame of game logic and physics (no rendering), averaged over the
// chase from the bonus start until the boss is beaten and the win window is
// up. Goal: at most 5% of a 60 Hz frame; `frame_budget_share` is the measured
// share of 16.67 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "FrameShare.h"
#include "game/bonus/BonusLevel.h"
#include "game/mechanics/RoomScriptRig.h"

namespace {

constexpr int MaxFrames = 60 * 60;

bool Won(const mechtest::RoomScriptRig& r) {
    game::Stage* room = r.rig.Room();
    const auto* bonus = room ? room->GetComponent<game::BonusLevel>() : nullptr;
    return bonus && bonus->IsWinWindowShown();
}

void BM_BonusChaseFrame(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            mechtest::RoomScriptRig r("prefabs/rooms/Room_1.json");
            auto info = std::make_unique<game::StageInfo>();
            info->IdLevel = info->AnalitycsName = "Bonus_1";
            info->stage = r.rig.world.Assets().Load<eng::Prefab>("prefabs/rooms/Bonus_1.json");
            r.rig.container.BonusLevelConfig.BonusLevel = info.get();
            r.rig.infos.push_back(std::move(info));
            r.rig.Start();
            r.rig.gc->StartBonusLevel();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            int n = 0;
            for (; n < MaxFrames && !Won(r); ++n)
                r.rig.world.StepFrames(1);
            playedMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += n;
            won = won && Won(r);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    bench::Report(state, playedMs, frames, won, "won by its script; goal share <= 0.05");
}

BENCHMARK(BM_BonusChaseFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
