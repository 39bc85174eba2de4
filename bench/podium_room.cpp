// Each sample room played by its own solution script, headless: the cost of
// one frame of game logic and physics (no rendering), averaged over the
// whole play from the room's start to its completion. Goal: at most 5% of a
// 60 Hz frame (0.83 ms); `frame_budget_share` is the measured share of
// 16.67 ms. One case per room: add a line below for a new room.

#include <benchmark/benchmark.h>

#include <chrono>

#include "game/mechanics/RoomScriptRig.h"

namespace {

constexpr double FrameMs = 1000.0 / 60.0;
constexpr int MaxFrames = 60 * 60;

void BM_RoomFrame(benchmark::State& state, const char* room) {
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

#define ROOM_CASE(name)                                                                                      \
    BENCHMARK_CAPTURE(BM_RoomFrame, name, "prefabs/rooms/" #name ".json")                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(3)

ROOM_CASE(Room_1);
ROOM_CASE(Room_2);
ROOM_CASE(Room_3);
ROOM_CASE(Room_4);
ROOM_CASE(Room_5);
ROOM_CASE(Room_6);
ROOM_CASE(Room_7);
ROOM_CASE(Room_8);
ROOM_CASE(Room_9);
ROOM_CASE(Room_10);
ROOM_CASE(Room_11);
ROOM_CASE(Room_12);
ROOM_CASE(Room_13);
ROOM_CASE(Room_14);
ROOM_CASE(Room_15);
ROOM_CASE(Room_16);
ROOM_CASE(Room_17);
ROOM_CASE(Room_18);
ROOM_CASE(Final_1);
ROOM_CASE(Final_2);
ROOM_CASE(Final_3);
ROOM_CASE(Final_4);
ROOM_CASE(Final_5);
ROOM_CASE(Final_6);
ROOM_CASE(Final_7);
ROOM_CASE(Room_19);
ROOM_CASE(Final_8);
ROOM_CASE(Level_Tutor_1);
ROOM_CASE(Level_Tutor_2);
ROOM_CASE(Level_Tutor_3);
ROOM_CASE(Level_Tutor_4_Boss);
ROOM_CASE(Final_9);

} // namespace
BENCHMARK_MAIN();
