// Frame costs of the engine core: idle component updates, routine resumes,
// event-list invocation.

#include <benchmark/benchmark.h>

#include "engine/event/EventList.h"
#include "engine/routine/Waits.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

class Idle : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

Routine EveryFrame() {
    for (;;)
        co_await NextFrame();
}

void BM_UpdateIdleComponents(benchmark::State& state) {
    test::TestWorld world;
    for (int i = 0; i < 10000; ++i)
        GameObject::Create("idle")->AddComponent<Idle>();
    world.StepFrames(1);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.SetLabel("10,000 components; goal <= 0.5 ms per frame");
}
BENCHMARK(BM_UpdateIdleComponents)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutinesWaitingOneFrame(benchmark::State& state) {
    test::TestWorld world;
    Component* host = GameObject::Create("host")->AddComponent<Idle>();
    for (int i = 0; i < 10000; ++i)
        host->StartCoroutine(EveryFrame());
    world.StepFrames(1);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.SetLabel("10,000 routines; goal <= 1 ms per frame");
}
BENCHMARK(BM_ResumeRoutinesWaitingOneFrame)->Unit(benchmark::kMicrosecond);

void BM_EventListInvoke8(benchmark::State& state) {
    EventList<int> list;
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        list.AddListener([&sum](int v) { sum += v; });
    for (auto _ : state) {
        list.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("8 run-time listeners; goal <= 150 ns");
}
BENCHMARK(BM_EventListInvoke8);

} // namespace

BENCHMARK_MAIN();
