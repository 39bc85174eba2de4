// The tween phase with 10,000 running tweens: goal <= 1 ms per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Each benchmark fills a fresh world with this many endless tweens, runs one frame untimed, then
// times direct calls of the manager's tween phase without the rest of a world step.
constexpr int Count = 10000;

// Local moves of 10,000 transforms, looping without end.
void BM_AdvanceTransformTweens(benchmark::State& state) {
    test::TestWorld world;
    for (int i = 0; i < Count; ++i) {
        Transform* t = GameObject::Create("mover")->GetTransform();
        // Endless loops keep the load the same for however many iterations run, and durations of 1
        // to 5 s spread the tweens over different phases.
        Tweens::LocalMove(t, {float(i % 7), 1.0f, 2.0f}, 1.0f + float(i % 5)).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = TweenManager::Of(world);
    world.StepFrames(1);
    for (auto _ : state)
        tweens.OnTweens();
    state.SetLabel("10,000 transform tweens; goal <= 1 ms per frame");
}
BENCHMARK(BM_AdvanceTransformTweens)->Unit(benchmark::kMicrosecond);

// Getter/setter float tweens, the base of every shortcut.
void BM_AdvanceFloatTweens(benchmark::State& state) {
    test::TestWorld world;
    std::vector<float> values(Count, 0.0f);
    for (int i = 0; i < Count; ++i) {
        // Both lambdas hold this raw pointer into the vector, so it gets its full size up front;
        // growing it later would leave the pointers dangling.
        float* v = &values[size_t(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = TweenManager::Of(world);
    world.StepFrames(1);
    for (auto _ : state) {
        tweens.OnTweens();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetLabel("10,000 float tweens; goal <= 1 ms per frame");
}
BENCHMARK(BM_AdvanceFloatTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
