// Movers at scale, headless: the cost of one frame of game logic and physics
// (no rendering) as a share of a 60 Hz frame (16.67 ms), goal at most 0.05.
//   a claw crane's full cycle over a heap of 50 loose rigid bodies in and
//   around its grab volume, the key caught and completed at the top;
//   a 32-tile conveyor belt running while 10 carousels turn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FrameShare.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/mechanics/CraneRig.h"
#include "game/mechanics/movers/Conveyor.h"
#include "game/mechanics/movers/RotateRoundabout.h"
#include "support/TestWorld.h"

namespace {

using bench::Report;

void BM_CraneCycleOverFiftyBodies(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool caught = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::test::TestWorld world;
            mechtest::CraneRig rig(true, 50);
            world.StepSeconds(1.0f); // the heap settles
            rig.crane->Activate();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            int n = 0;
            for (; n < 60 * 4 && (n == 0 || rig.crane->IsPlayed()); ++n)
                world.StepFrames(1);
            playedMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += n;
            caught = caught && rig.completions == 1;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Report(state, playedMs, frames, caught, "key caught and completed; goal share <= 0.05");
}
BENCHMARK(BM_CraneCycleOverFiftyBodies)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConveyorWithTenCarousels(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool moved = true;
    constexpr int Frames = 60 * 5;
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::test::TestWorld world;
            eng::GameObject* beltObject = eng::GameObject::Create("Belt");
            beltObject->SetActive(false);
            auto* belt = beltObject->AddComponent<game::Conveyor>();
            for (int i = 0; i < 32; ++i) {
                eng::Transform* tile =
                    eng::GameObject::Create("Tile", beltObject->GetTransform())->GetTransform();
                tile->SetLocalPosition({0.25f * float(i), 0, 0});
                belt->conveyors.emplace_back(tile);
            }
            belt->axis = {1, 0, 0};
            belt->tileSize = 0.25f;
            belt->speed = 0.5f;
            beltObject->SetActive(true);
            std::vector<game::RotateRoundabout*> carousels;
            for (int i = 0; i < 10; ++i) {
                auto* c = eng::GameObject::Create("Carousel")->AddComponent<game::RotateRoundabout>();
                c->progressSpeed = 0.5f; // slow turns: about 30 tweens of each carousel overlap
                c->StartRotate();
                carousels.push_back(c);
            }
            belt->MoveTile(1000);
            world.StepFrames(60); // the overlapping turns build up
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            world.StepFrames(Frames);
            playedMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += Frames;
            moved = moved && belt->BeltTime() > 0.0f && belt->RunningRoutineCount() == 1;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Report(state, playedMs, frames, moved, "belt running, carousels turning; goal share <= 0.05");
}
BENCHMARK(BM_ConveyorWithTenCarousels)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
BENCHMARK_MAIN();
