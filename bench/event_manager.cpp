// EventManager::Send to 8 subscribers, side by side with Boost.Signals2
// emitting to 8 slots. Goal: the bus at least twice as fast.

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>

#include "game/framework/EventManager.h"

namespace {

struct Tick : game::Signal {
    int value = 1;
};

struct Counter {
    long sum = 0;
    void OnTick(const Tick& t) { sum += t.value; }
};

void BM_EventManagerSend8(benchmark::State& state) {
    game::EventManager bus;
    Counter counters[8];
    for (Counter& c : counters)
        bus.Subscribe<Tick>(&c, &Counter::OnTick);
    Tick tick;
    for (auto _ : state) {
        bus.Send(tick);
        // The barrier makes the compiler treat the sums as stored on each pass, so it cannot fold
        // the additions of several passes into one.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[7].sum);
}
BENCHMARK(BM_EventManagerSend8);

void BM_BoostSignals2Emit8(benchmark::State& state) {
    boost::signals2::signal<void(const Tick&)> signal;
    Counter counters[8];
    // Each slot forwards to the same OnTick that the bus is given, so the receiver's work matches
    // in both benchmarks. The capture refers to the array element itself and stays valid after
    // this loop.
    for (Counter& c : counters)
        signal.connect([&c](const Tick& t) { c.OnTick(t); });
    Tick tick;
    for (auto _ : state) {
        signal(tick);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[7].sum);
}
BENCHMARK(BM_BoostSignals2Emit8);

} // namespace

BENCHMARK_MAIN();
