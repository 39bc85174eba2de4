// Loading and instantiating a 500-object prefab (goal: both together <= 5 ms;
// loading at most 1.5x the JSON library's bare parse of the same text), and
// copying a live 500-object tree.

#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

struct Tuning : Record {
    ENG_TYPE(Tuning)
public:
    float weight = 1;
    std::vector<int> steps;
};
ENG_REFLECT(Tuning, Record) {
    ENG_FIELD(weight);
    ENG_FIELD(steps);
}

class BenchPart : public Component {
    ENG_TYPE(BenchPart)
public:
    float speed = 1;
    int count = 0;
    std::string label;
    Vector3 offset{};
    Ref<BenchPart> next;
    Ref<Transform> anchor;
    Tuning tuning;
    EventList<> onDone;
    void Ping() {}
};
ENG_REFLECT(BenchPart, Component) {
    ENG_FIELD(speed);
    ENG_FIELD(count);
    ENG_FIELD(label);
    ENG_FIELD(offset);
    ENG_FIELD(next);
    ENG_FIELD(anchor);
    ENG_FIELD(tuning);
    ENG_FIELD(onDone);
    ENG_METHOD(Ping);
}

// A root with 499 descendants, ten levels deep, each with one part wired to its neighbour.
std::string PrefabText() {
    Json objects = Json::array();
    for (int i = 0; i < 500; ++i) {
        Json o = {{"id", i * 2 + 1}, {"name", "Part" + std::to_string(i)}};
        // A chain of ten, the others hang off its links.
        int parent = i < 10 ? i - 1 : i % 10;
        if (i > 0) o["parent"] = parent * 2 + 1;
        o["transform"] = {{"position", {i * 0.1, 0.0, 1.0}}, {"rotation", {0.0, 45.0, 0.0}}};
        int next = ((i + 1) % 500) * 2 + 2;
        o["components"] =
            Json::array({{{"id", i * 2 + 2},
                          {"type", "BenchPart"},
                          {"fields",
                           {{"speed", 2.5},
                            {"count", i},
                            {"label", "part"},
                            {"offset", {1.0, 2.0, 3.0}},
                            {"next", {{"ref", next}}},
                            {"anchor", {{"ref", 1}}},
                            {"tuning", {{"weight", 0.5}, {"steps", {1, 2, 3}}}},
                            {"onDone", Json::array({{{"target", next}, {"method", "Ping"}}})}}}}});
        objects.push_back(std::move(o));
    }
    return Json{{"objects", std::move(objects)}}.dump();
}

// Loaded prefabs stay alive (as in a game) and are dropped between timings.
class LoadedPrefabs {
public:
    explicit LoadedPrefabs(test::TestWorld& world)
        : _world(world) {}
    Prefab* Load(const std::string& text, benchmark::State& state) {
        if (++_count % 64 == 0) {
            state.PauseTiming();
            _world.Assets().SetRoot(_world.Assets().Root());
            state.ResumeTiming();
        }
        return _world.Assets().AddPrefabText("prefabs/bench" + std::to_string(_count) + ".json", text);
    }

private:
    test::TestWorld& _world;
    int _count = 0;
};

// Loading (parse and check) side by side with the JSON library's bare parse of the same text, alternating
// in every iteration; the iteration's time is the load's.
void BM_LoadPrefab(benchmark::State& state) {
    test::TestWorld world;
    std::string text = PrefabText();
    double load = 0, parse = 0;
    int count = 0;
    // The bare parses are kept as long as the loaded prefabs, so both fill memory in the same way.
    std::vector<Json> kept;
    kept.reserve(64);
    for (auto _ : state) {
        // Loaded prefabs stay alive (as in a game) and are dropped now and then, outside the timing.
        if (++count % 64 == 0) {
            world.Assets().SetRoot(world.Assets().Root());
            kept.clear();
        }
        const std::string path = "prefabs/bench" + std::to_string(count) + ".json";
        auto start = std::chrono::steady_clock::now();
        kept.push_back(Json::parse(text));
        auto parsed = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kept.back());
        benchmark::DoNotOptimize(world.Assets().AddPrefabText(path, text));
        auto loaded = std::chrono::steady_clock::now();
        parse += std::chrono::duration<double>(parsed - start).count();
        double t = std::chrono::duration<double>(loaded - parsed).count();
        load += t;
        state.SetIterationTime(t);
    }
    state.counters["load_ms"] = load * 1e3 / double(state.iterations());
    state.counters["bare_parse_ms"] = parse * 1e3 / double(state.iterations());
    state.counters["load_per_parse"] = load / parse;
    state.SetLabel("500 objects: parse and check; goal load_per_parse <= 1.5");
}
BENCHMARK(BM_LoadPrefab)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InstantiatePrefab(benchmark::State& state) {
    test::TestWorld world;
    Prefab* prefab = world.Assets().AddPrefabText("prefabs/bench.json", PrefabText());
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetLabel("500 objects");
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMillisecond);

void BM_LoadAndInstantiatePrefab(benchmark::State& state) {
    test::TestWorld world;
    LoadedPrefabs prefabs(world);
    std::string text = PrefabText();
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefabs.Load(text, state));
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetLabel("500 objects; goal <= 5 ms");
}
BENCHMARK(BM_LoadAndInstantiatePrefab)->Unit(benchmark::kMillisecond);

void BM_InstantiateLiveTree(benchmark::State& state) {
    test::TestWorld world;
    GameObject* original = Instantiate(world.Assets().AddPrefabText("prefabs/bench.json", PrefabText()));
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetLabel("500 objects");
}
BENCHMARK(BM_InstantiateLiveTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
