// A headless level of five test rooms (four common rooms and a final room,
// each a blue and then a red button) played by its input script through the
// hand keys and the room-complete panel, up to the elevator room. Reported
// as simulated seconds per wall second (goal: at least 1000).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ScriptedPlayer.h"
#include "game/level/LevelTestRig.h"

using namespace leveltest;

namespace {

std::vector<eng::ScriptStep> LevelScript(int rooms) {
    std::string text = "[";
    for (int i = 0; i < rooms; ++i)
        text +=
            R"({"wait_until": "room_started"}, {"at": 0.2, "press": "blue"}, {"at": 0.6, "release": "blue"},
                   {"at": 0.8, "press": "red"}, {"at": 1.2, "release": "red"},
                   {"wait_until": "room_complete"}, {"at": 0.2, "tap": "RoomComplete/Next"},)";
    text += R"({"wait_until": "room_started"}])";
    std::string error;
    auto steps = eng::ScriptedPlayer::Parse(text, error);
    if (!steps) eng::Log::Error("level_run: " + error);
    return steps ? *steps : std::vector<eng::ScriptStep>{};
}

void BM_LevelRun(benchmark::State& state) {
    const std::vector<eng::ScriptStep> script = LevelScript(5);
    double simulated = 0.0;
    int unfinished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<LevelRig>();
        for (const char* id : {"c1", "c2", "c3", "c4"})
            rig->CommonRoom(id);
        rig->FinalRoom("f1");
        rig->Presets({{{"c1", "c2", "c3", "c4"}, "f1"}});
        auto* player = rig->world.AddModule<eng::ScriptedPlayer>();
        bool finished = false;
        player->OnFinished.Subscribe([&](const std::string&) { finished = true; });
        player->SetTapHandler([&](const std::string& path) {
            if (path != "RoomComplete/Next") return false;
            rig->next->Press();
            return true;
        });
        rig->BuildScene();
        player->Play(script, "level_run");
        const double start = rig->world.GetClock().unscaledTime;
        state.ResumeTiming();

        while (!finished && rig->world.GetClock().unscaledTime - start < 120.0)
            rig->world.StepFrames(1);

        state.PauseTiming();
        simulated += rig->world.GetClock().unscaledTime - start;
        if (!finished || rig->Room()->type != StageType::Loading) ++unfinished;
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["unfinished_runs"] = unfinished;
}

BENCHMARK(BM_LevelRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
