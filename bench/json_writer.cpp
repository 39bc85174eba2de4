// Writing the text of a save object (50 fields and a 100-entry list) with
// JsonWriter, side by side with nlohmann's dump(2) of the same data.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/JsonWriter.h"

namespace {

struct Entry {
    std::string id;
    int level = 0;
    float progress = 0.0f;
    bool done = false;
};

// 50 fields: 15 integers, 15 floats, 10 booleans, 10 strings; then the list.
struct SaveObject {
    int ints[15];
    float floats[15];
    bool flags[10];
    std::string texts[10];
    std::vector<Entry> list;
};

SaveObject MakeSave() {
    // The plain arrays start with indeterminate values, so the loops below must fill each element;
    // a longer array needs its loop bound raised too.
    SaveObject s;
    for (int i = 0; i < 15; ++i)
        s.ints[i] = i * 7919 - 3000;
    for (int i = 0; i < 15; ++i)
        s.floats[i] = float(i) * 0.37f + 0.1f;
    for (int i = 0; i < 10; ++i)
        s.flags[i] = i % 3 == 0;
    // The embedded quotes make both writers escape characters: i = 0 gives skin_0_gold "edition",
    // whose two quotes need a backslash in the JSON text.
    for (int i = 0; i < 10; ++i)
        s.texts[i] = "skin_" + std::to_string(i) + "_gold \"edition\"";
    for (int i = 0; i < 100; ++i)
        s.list.push_back({"room_" + std::to_string(i), i, float(i) / 7.0f, i % 2 == 0});
    return s;
}

// One name per scalar field, 15 + 15 + 10 + 10 = 50, taken by a running index without a bounds
// check. A new field in SaveObject needs a name here as well.
const char* const kNames[] = {
    "field00", "field01", "field02", "field03", "field04", "field05", "field06", "field07", "field08",
    "field09", "field10", "field11", "field12", "field13", "field14", "field15", "field16", "field17",
    "field18", "field19", "field20", "field21", "field22", "field23", "field24", "field25", "field26",
    "field27", "field28", "field29", "field30", "field31", "field32", "field33", "field34", "field35",
    "field36", "field37", "field38", "field39", "field40", "field41", "field42", "field43", "field44",
    "field45", "field46", "field47", "field48", "field49"};

// Appends the object straight from the struct, with no tree in between. The caller clears a reused
// writer first, and the field order must stay that of ToJson for the outputs to be comparable.
void Stream(eng::JsonWriter& w, const SaveObject& s) {
    int f = 0;
    w.BeginObject();
    for (int v : s.ints)
        w.Key(kNames[f++]).Int(v);
    for (float v : s.floats)
        w.Key(kNames[f++]).Float(v);
    for (bool v : s.flags)
        w.Key(kNames[f++]).Bool(v);
    for (const auto& v : s.texts)
        w.Key(kNames[f++]).String(v);
    w.Key("list").BeginArray();
    for (const Entry& e : s.list)
        w.BeginObject()
            .Key("id")
            .String(e.id)
            .Key("level")
            .Int(e.level)
            .Key("progress")
            .Float(e.progress)
            .Key("done")
            .Bool(e.done)
            .EndObject();
    w.EndArray().EndObject();
}

// The ordered variant keeps keys in insertion order, as Stream emits them; the default nlohmann
// object would sort an entry's keys to done, id, level, progress.
nlohmann::ordered_json ToJson(const SaveObject& s) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    int f = 0;
    for (int v : s.ints)
        j[kNames[f++]] = v;
    // The tree stores floating-point numbers as double, so the first value, 0.1f, is held as about
    // 0.10000000149 and dump prints those extra digits.
    for (float v : s.floats)
        j[kNames[f++]] = v;
    for (bool v : s.flags)
        j[kNames[f++]] = v;
    for (const auto& v : s.texts)
        j[kNames[f++]] = v;
    // This reference points into j's own storage, so add no further keys to j while it is in use.
    auto& list = j["list"] = nlohmann::ordered_json::array();
    // Four pairs that each start with a string become one object, not an array of arrays.
    for (const Entry& e : s.list)
        list.push_back({{"id", e.id}, {"level", e.level}, {"progress", e.progress}, {"done", e.done}});
    return j;
}

void BM_JsonWriter_StreamSaveObject(benchmark::State& state) {
    SaveObject s = MakeSave();
    eng::JsonWriter w;
    for (auto _ : state) {
        w.Clear();
        Stream(w, s);
        benchmark::DoNotOptimize(w.Text().data());
    }
    // Each pass writes the same data, so the last text's size times the iteration count is the
    // total.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(w.Text().size()));
}
BENCHMARK(BM_JsonWriter_StreamSaveObject);

void BM_JsonWriter_WriteOrderedJson(benchmark::State& state) {
    // The tree is built before the loop, so only writing is timed, which makes BM_Nlohmann_Dump2
    // the counterpart.
    nlohmann::ordered_json j = ToJson(MakeSave());
    for (auto _ : state) {
        std::string text = eng::JsonWriter::Write(j, eng::JsonFloatWidth::Single);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_JsonWriter_WriteOrderedJson);

void BM_Nlohmann_Dump2(benchmark::State& state) {
    nlohmann::ordered_json j = ToJson(MakeSave());
    for (auto _ : state) {
        std::string text = j.dump(2);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_Nlohmann_Dump2);

void BM_Nlohmann_BuildAndDump2(benchmark::State& state) {
    SaveObject s = MakeSave();
    for (auto _ : state) {
        // Building the tree is timed here because Stream also starts from the struct; compare this
        // one with BM_JsonWriter_StreamSaveObject.
        std::string text = ToJson(s).dump(2);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_Nlohmann_BuildAndDump2);

} // namespace

BENCHMARK_MAIN();
