// Frame costs of the engine core: idle component updates, routine resumes,
// event-list invocation.

#include <benchmark/benchmark.h>

#include <ctime>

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

double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

Routine EveryFrame() {
    for (;;)
        co_await NextFrame();
}

// A frame of n objects with one component each that only counts its Updates (at 60 frames a second most
// frames also have a fixed step). Goal: 10,000 in at most 0.5 ms, and the cost per component flat: 100,000
// at most 1.2x the 10,000 figure per component.
void BM_UpdateIdleComponents(benchmark::State& state) {
    const int n = int(state.range(0));
    test::TestWorld world;
    for (int i = 0; i < n; ++i)
        GameObject::Create("idle")->AddComponent<Idle>();
    world.StepFrames(1);
    // Thread CPU time: the machine may be shared, and waiting for the CPU is not the frame's cost.
    const double start = ThreadCpuNs();
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.counters["cpu_ns_per_component"] = (ThreadCpuNs() - start) / double(state.iterations()) / double(n);
}
BENCHMARK(BM_UpdateIdleComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
