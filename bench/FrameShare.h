#pragma once
// Counters shared by the benchmarks that play frames: time per frame and its share of a 60 fps frame.

#include <benchmark/benchmark.h>

namespace bench {

constexpr double FrameMs = 1000.0 / 60.0;

// Sets ms_per_frame, frame_budget_share and frames; the label says when the run did not go as set up.
inline void Report(benchmark::State& state, double playedMs, long frames, bool ok, const char* label) {
    const double perFrame = frames ? playedMs / double(frames) : 0.0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["frame_budget_share"] = perFrame / FrameMs;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.SetLabel(ok ? label : "DID NOT RUN AS SET UP");
}

} // namespace bench
