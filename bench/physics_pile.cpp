// Cost of one fixed step of physics: 500 awake bodies in a pile, with their
// contacts tracked and reported; and a ray cast through that scene.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// 500 bodies (boxes and balls) dropped into a walled pit; returns them once they lie in a pile.
std::vector<Rigidbody*> BuildPile() {
    auto wall = [](Vector3 pos, Vector3 size) {
        GameObject* go = GameObject::Create("wall");
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
    };
    wall({0, -0.5f, 0}, {20, 1, 20});
    wall({-4.5f, 5, 0}, {1, 10, 10});
    wall({4.5f, 5, 0}, {1, 10, 10});
    wall({0, 5, -4.5f}, {10, 10, 1});
    wall({0, 5, 4.5f}, {10, 10, 1});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 500; ++i) {
        int x = i % 8, z = (i / 8) % 8, y = i / 64;
        GameObject* go = GameObject::Create("piece");
        go->GetTransform()->SetPosition({-3.5f + x + 0.1f * (y % 2), 0.6f + y * 1.05f, -3.5f + z});
        if (i % 3 == 0)
            go->AddComponent<SphereCollider>()->radius = 0.45f;
        else
            go->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    return bodies;
}

void BM_PileFixedStep(benchmark::State& state) {
    test::TestWorld world(0.02f);
    std::vector<Rigidbody*> bodies = BuildPile();
    world.StepSeconds(1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        for (Rigidbody* rb : bodies)
            rb->WakeUp();
        state.ResumeTiming();
        world.Step(0.02f);
    }
    state.SetLabel("500 awake bodies, one fixed step; goal <= 2 ms");
}
BENCHMARK(BM_PileFixedStep)->Unit(benchmark::kMillisecond);

void BM_RaycastThroughPile(benchmark::State& state) {
    test::TestWorld world(0.02f);
    BuildPile();
    world.StepSeconds(1.0f);
    RaycastHit hit;
    for (auto _ : state) {
        bool found = Physics::Raycast(Vector3(-10, 1.5f, 0.2f), Vec3::right, hit);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel("nearest hit among 505 colliders, transforms checked first");
}
BENCHMARK(BM_RaycastThroughPile)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
