// SaveManager::Tick writing both save groups of a fresh game to the
// preference store. Goal: at most 100 µs.

#include <benchmark/benchmark.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"

namespace {

void BM_SaveManagerTickFreshGame(benchmark::State& state) {
    eng::PlayerPrefs::Store().ResetToMemory();
    game::SaveManager saves{game::GameSaveClasses()};
    saves.Initialize();
    for (auto _ : state) {
        saves.Save();
        saves.Tick();
    }
    state.counters["bytes"] =
        double(eng::PlayerPrefs::GetString(game::SaveManager::SaveDatasKey).size() +
               eng::PlayerPrefs::GetString(game::SaveManager::LocalSaveDatasKey).size());
}
BENCHMARK(BM_SaveManagerTickFreshGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
