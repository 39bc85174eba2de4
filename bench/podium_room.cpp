// The final room's podium parts puzzle played by its solution script,
// headless: the cost of one frame of game logic and physics (no rendering),
// averaged over the whole play from the room's start to its completion. The
// rooms of the movers, the rotators and the claw crane, the sorting line, the
// blasting yard and the rail bridges are measured alike.
// Goal: at most 5% of a 60 Hz frame (0.83 ms); `frame_budget_share` is the
// measured share of 16.67 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "game/mechanics/RoomScriptRig.h"

namespace {

constexpr double FrameMs = 1000.0 / 60.0;
constexpr int MaxFrames = 60 * 60;

void BM_SampleRoomFrame(benchmark::State& state, const char* room) {
    double playedMs = 0.0;
    long frames = 0;
    bool solved = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            mechtest::RoomScriptRig r(room);
            r.rig.Start();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            int n = 0;
            for (; n < MaxFrames && !r.Completed(); ++n)
                r.rig.world.StepFrames(1);
            playedMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += n;
            solved = solved && r.Completed();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double perFrame = frames ? playedMs / double(frames) : 0.0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["frame_budget_share"] = perFrame / FrameMs;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.SetLabel(solved ? "solved by its script; goal share <= 0.05" : "NOT SOLVED by its script");
}

void BM_PodiumRoomFrame(benchmark::State& state) { BM_SampleRoomFrame(state, "prefabs/rooms/Final_1.json"); }
BENCHMARK(BM_PodiumRoomFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_CAPTURE(BM_SampleRoomFrame, Room_8, "prefabs/rooms/Room_8.json")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SampleRoomFrame, Room_9, "prefabs/rooms/Room_9.json")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SampleRoomFrame, Final_4, "prefabs/rooms/Final_4.json")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SampleRoomFrame, Room_10, "prefabs/rooms/Room_10.json")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SampleRoomFrame, Room_11, "prefabs/rooms/Room_11.json")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SampleRoomFrame, Final_5, "prefabs/rooms/Final_5.json")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
BENCHMARK_MAIN();
