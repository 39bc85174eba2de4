// Save() of 100 changed preference keys to a file (WAL, synchronous=FULL).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace {

void BM_PrefsStore_Save100ChangedKeys(benchmark::State& state) {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable string. After
    // the call it holds the real folder name, which dir takes over.
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-prefs-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::path dir = tmpl;
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back("key_" + std::to_string(i));
    {
        // The store lives in its own block, so it is destroyed before remove_all deletes the
        // folder with its database.
        eng::PrefsStore store;
        store.Open(dir / "prefs.sqlite");
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            // Values depend on round, so each key changes before every Save: key_0 goes from 100
            // to 200, key_1 from 1.25 to 1.5.
            for (int i = 0; i < 100; ++i) {
                if (i % 3 == 0)
                    store.SetInt(keys[i], round * 100 + i);
                else if (i % 3 == 1)
                    store.SetFloat(keys[i], float(round) * 0.25f + float(i));
                else
                    store.SetString(keys[i], "value " + std::to_string(round) + " of " + keys[i]);
            }
            state.ResumeTiming();
            if (!store.Save()) state.SkipWithError("Save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsStore_Save100ChangedKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
