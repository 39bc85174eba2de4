// Spawners and collectors at scale, headless: the cost of one frame of game
// logic and physics (no rendering) as a share of the 16.67 ms of a 60 Hz
// frame; goal for each: `frame_budget_share` at most 0.05.
//   BM_BeamClearsTrash: 200 pooled pieces of trash settle in a bin while the
//     beam collector takes them back to the pool, from the drop until the
//     bin is empty.
//   BM_CappedSpawner: a spawner capped at 100 copies spawns one every frame
//     for 10 s; from the 101st on, each spawn also sends the oldest back.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "game/mechanics/spawners/Ball.h"
#include "game/mechanics/spawners/BeamTrigger.h"
#include "game/mechanics/spawners/GetObjOnTrigger.h"
#include "game/mechanics/spawners/ObjectSpawner.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

constexpr double FrameMs = 1000.0 / 60.0;

void Wall(Vector3 pos, Vector3 size) {
    GameObject* go = GameObject::Create("wall");
    go->GetTransform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->size = size;
}

GameObject* Template(const char* name, bool ball) {
    GameObject* go = GameObject::Create(name);
    go->SetTag("trash");
    if (ball) {
        go->AddComponent<SphereCollider>()->radius = 0.09f;
        auto* b = go->AddComponent<game::Ball>();
        b->rb = go->AddComponent<Rigidbody>();
    } else {
        go->AddComponent<BoxCollider>()->size = {0.18f, 0.18f, 0.18f};
        go->AddComponent<Rigidbody>();
    }
    go->SetActive(false);
    return go;
}

// One scene per iteration: built untimed, then played frame by frame (timed) until it is done.
template <class Scene>
void PlayFrames(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool held = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Scene scene;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            int n = 0;
            for (; n < scene.MaxFrames && !scene.Done(n); ++n)
                scene.Frame();
            playedMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += n;
            held = held && scene.Held();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double perFrame = frames ? playedMs / double(frames) : 0.0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["frame_budget_share"] = perFrame / FrameMs;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.SetLabel(held ? std::string(Scene::Outcome) + "; goal share <= 0.05"
                        : std::string("NOT HELD: ") + Scene::Outcome);
}

// 200 pieces dropped into a bin of 1.2 x 1.4 m (walled high enough to keep them in) whose collector the
// beam empties.
struct TrashBin {
    static constexpr int MaxFrames = 60 * 30;
    static constexpr const char* Outcome = "bin emptied";
    test::TestWorld world;
    GameObject* crate = Template("crate", false);
    GameObject* ball = Template("ball", true);
    game::GetObjOnTrigger* collector = nullptr;

    TrashBin() {
        Wall({0, -0.5f, 0}, {6, 1, 6});
        Wall({-0.6f, 1, 0}, {0.04f, 2, 1.4f});
        Wall({0.6f, 1, 0}, {0.04f, 2, 1.4f});
        Wall({0, 1, -0.7f}, {1.2f, 2, 0.04f});
        Wall({0, 1, 0.7f}, {1.2f, 2, 0.04f});
        GameObject* bin = GameObject::Create("Collector");
        bin->GetTransform()->SetPosition({0, 1, 0});
        auto* zone = bin->AddComponent<BoxCollider>();
        zone->size = {1.15f, 2, 1.35f};
        zone->isTrigger = true;
        collector = bin->AddComponent<game::GetObjOnTrigger>();
        collector->tag = "trash";
        for (int i = 0; i < 200; ++i) {
            const int x = i % 5, z = (i / 5) % 6, y = i / 30;
            ObjectPool::Current().Spawn(
                i % 3 == 0 ? ball : crate,
                {-0.44f + 0.22f * x + 0.02f * (y % 2), 0.3f + 0.22f * y, -0.55f + 0.22f * z}, {1, 0, 0, 0});
        }
        GameObject::Create("Beam")->AddComponent<game::BeamTrigger>()->getObj = collector;
        world.StepFrames(1);
    }
    bool Done(int frame) { return frame >= 60 && collector->Collected().empty(); }
    void Frame() { world.StepFrames(1); }
    bool Held() {
        ObjectPool& pool = ObjectPool::Current();
        return collector->Collected().empty() && pool.SpawnedCount(crate) == 0 &&
               pool.SpawnedCount(ball) == 0;
    }
};

// A spawner capped at 100 copies, spawning once a frame for 10 s over a floor.
struct CappedChute {
    static constexpr int MaxFrames = 600;
    static constexpr const char* Outcome = "100 live copies";
    test::TestWorld world;
    GameObject* crate = Template("crate", false);
    game::ObjectSpawner* spawner = nullptr;

    CappedChute() {
        Wall({0, -0.5f, 0}, {20, 1, 20});
        GameObject* puff = GameObject::Create("puff");
        puff->SetActive(false);
        GameObject* go = GameObject::Create("Spawner");
        go->GetTransform()->SetPosition({0, 3, 0});
        spawner = go->AddComponent<game::ObjectSpawner>();
        spawner->objPrefab = crate;
        spawner->fxPrefab = puff;
        spawner->spawnPoint = go->GetTransform();
        spawner->maximumActiveObjects = 100;
        world.StepFrames(1);
    }
    bool Done(int) { return false; }
    void Frame() {
        spawner->SpawnObject();
        world.StepFrames(1);
    }
    bool Held() {
        return spawner->CurrObj().size() == 100 && ObjectPool::Current().SpawnedCount(crate) == 100;
    }
};

void BM_BeamClearsTrash(benchmark::State& state) { PlayFrames<TrashBin>(state); }
BENCHMARK(BM_BeamClearsTrash)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CappedSpawner(benchmark::State& state) { PlayFrames<CappedChute>(state); }
BENCHMARK(BM_CappedSpawner)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
