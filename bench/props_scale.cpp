// Completion-driven props at scale, headless (logic, tweens and physics; no
// rendering), as a share of the 16.67 ms frame; goal <= 0.05 each:
//   20 cogwheels turning for 10 s (1 s per step tween: about 60 live tweens each);
//   a staff bundle of 100 bodies over the 5 s after its burst.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/props/Cogwheel.h"
#include "game/mechanics/props/StaffBlast.h"
#include "support/TestWorld.h"

namespace {

constexpr double FrameMs = 1000.0 / 60.0;

// Runs `seconds` of frames and reports the frame cost as a share of the frame budget.
template <class Setup>
void MeasureFrames(benchmark::State& state, float seconds, Setup setup, const char* label) {
    // Frame time is summed on a separate clock, because the counters need milliseconds per
    // simulated frame while the benchmark itself reports whole iterations.
    double playedMs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        // Building and filling the world is kept out of the timing. Each iteration gets a fresh
        // world, so nothing carries over from the one before.
        state.PauseTiming();
        {
            eng::test::TestWorld world;
            setup(world);
            // Ten seconds become 600 frames and five seconds 300, all stepped in one call.
            const int n = int(seconds * 60.0f);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            world.StepFrames(n);
            playedMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += n;
            // Pausing before the block closes keeps the destruction of the world out of the
            // timing. The timer has to run again afterwards, since the next PauseTiming expects a
            // running one.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // With no frames played the cost is reported as 0 instead of dividing by zero.
    const double perFrame = frames ? playedMs / double(frames) : 0.0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["frame_budget_share"] = perFrame / FrameMs;
    state.SetLabel(label);
}

void BM_CogwheelsTurning(benchmark::State& state) {
    // Captured by reference and rewritten by each setup, so the counter below shows the last
    // iteration's number. It is only valid once MeasureFrames has returned.
    int liveTweens = 0;
    MeasureFrames(
        state, 10.0f,
        [&liveTweens](eng::test::TestWorld& world) {
            std::vector<game::Cogwheel*> wheels;
            for (int i = 0; i < 20; ++i) {
                auto* wheel =
                    eng::GameObject::Create("Wheel" + std::to_string(i))->AddComponent<game::Cogwheel>();
                wheel->clockwise = i % 2 == 0;
                wheel->progressSpeed = 1.0f;
                wheels.push_back(wheel);
            }
            // All wheels live through one frame before any of them is told to turn, and then they
            // all start together.
            world.StepFrames(1);
            for (auto* wheel : wheels)
                wheel->StartRotate();
            world.StepFrames(60); // the tweens of the first second are all alive from here on
            liveTweens = eng::Tweens::ActiveCount();
        },
        "20 cogwheels for 10 s; goal share <= 0.05");
    state.counters["live_tweens"] = liveTweens;
}
BENCHMARK(BM_CogwheelsTurning)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StaffBlastAfterBurst(benchmark::State& state) {
    MeasureFrames(
        state, 5.0f,
        [](eng::test::TestWorld& world) {
            eng::GameObject* floor = eng::GameObject::Create("Floor");
            // A box 1 high centred at y = -0.5 has its top at y = 0. The staffs are 1.2 high and
            // centred at 0.6, so they stand right on it.
            floor->GetTransform()->SetPosition({0, -0.5f, 0});
            floor->AddComponent<eng::BoxCollider>()->size = {40, 1, 40};
            eng::GameObject* bundle = eng::GameObject::Create("Bundle");
            auto* blast = bundle->AddComponent<game::StaffBlast>();
            for (int i = 0; i < 100; ++i) {
                eng::GameObject* staff = eng::GameObject::Create("Staff", bundle->GetTransform());
                // Ten by ten staffs, 0.15 apart and 0.06 thick, which leaves gaps of 0.09. Staff
                // 37 stands at x = 1.05, z = 0.45.
                staff->GetTransform()->SetLocalPosition({float(i % 10) * 0.15f, 0.6f, float(i / 10) * 0.15f});
                staff->AddComponent<eng::BoxCollider>()->size = {0.06f, 1.2f, 0.06f};
                // Kinematic bodies ignore gravity and contacts, so the bundle keeps its shape
                // through the frame before the blast.
                staff->AddComponent<eng::Rigidbody>()->isKinematic = true;
                blast->staff.emplace_back(staff->GetComponent<eng::Rigidbody>());
            }
            blast->minDirection = {-2, 1, -2};
            blast->maxDirection = {2, 3, 2};
            blast->minTorqueForce = 0.05f;
            blast->maxTorqueForce = 0.2f;
            world.StepFrames(1);
            // The blast and the frame after it still belong to the setup, so the measured 300
            // frames hold only what follows the burst.
            blast->Blast(0.0f);
            world.StepFrames(1); // the burst
        },
        "100 staffs over the 5 s after the burst; goal share <= 0.05");
}
// The count is fixed because one iteration already plays 300 frames; the library would otherwise
// choose its own number of repeats.
BENCHMARK(BM_StaffBlastAfterBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
