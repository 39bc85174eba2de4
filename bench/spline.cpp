// Sampling a spline by distance along it: goal <= 200 ns per sample.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/spline/Spline.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Builds twelve nodes in the mode the argument picks, then takes one sample per iteration at a
// distance that walks along the spline and wraps, so lookups do not repeat a single spot.
void BM_SampleAtDistance(benchmark::State& state) {
    test::TestWorld world;
    Spline* spline = GameObject::Create("path")->AddComponent<Spline>();
    spline->mode = Spline::Mode(state.range(0));
    for (int i = 0; i < 12; ++i) {
        Vector3 p{float(i) * 2.0f, float(i % 3), float((i * 7) % 5)};
        spline->nodes.push_back({p, p + Vector3{1, 0, 0}});
    }
    float length = spline->Length();
    float d = 0.0f;
    for (auto _ : state) {
        SplineSample s = spline->GetSampleAtDistance(d);
        benchmark::DoNotOptimize(s);
        d += length * 0.0137f;
        // Steps of 1.37% need at most one subtraction; the first pass takes 73 steps to 1.0001
        // lengths, so the next starts slightly shifted.
        if (d > length) d -= length;
    }
    state.SetLabel(state.range(0) == 0 ? "Catmull-Rom, 12 nodes; goal <= 200 ns"
                                       : "Bezier, 12 nodes; goal <= 200 ns");
}
BENCHMARK(BM_SampleAtDistance)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
