// The consent flow with its configuration and region cached and no consent platform needed, on a
// first start in a GDPR country: the frame that runs the flow's synchronous part (configuration,
// region, init step, the GDPR step opening its window) and a frame while the flow waits for the
// window. Goals: the start frame at most 5% of the 16.67 ms frame, the waits at most 0.5%;
// "frame_share" reports the share, and the window-only frame is the baseline of the waiting one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/RegionCode.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/UserConsentSettings.h"
#include "game/consent/ZrtConfigLoader.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

const char* kConfig =
    R"({"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": {"mode": "include", "countries": ["de"]},)"
    R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "all"}, "cmp": {"mode": "none"},)"
    R"( "att": {"mode": "none"}})";

// A world whose consent configuration and region are cached for today, on a first start.
struct FlowWorld {
    FlowWorld() {
        eng::Log::SetStderrEnabled(false);
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::PlatformSharedPrefs::Store().ResetToMemory();
        eng::Application::SetDevelopmentBuild(false);
        setenv("LANG", "en_US.UTF-8", 1);
        world.MakeCurrent();
        game::UserConsentManager::ResetForNewRun();
        const std::string today = game::InvariantDateTime::FormatDate(game::InvariantDateTime::Today());
        eng::PlayerPrefs::SetString(game::ZrtConfigLoader::ConfigKey, kConfig);
        eng::PlayerPrefs::SetString(game::ZrtConfigLoader::DateKey, today);
        eng::PlayerPrefs::SetString(game::RegionCode::CodeKey, "de");
        eng::PlayerPrefs::SetString(game::RegionCode::DateKey, today);
        manager = game::UserConsentManager::Instance();
    }
    ~FlowWorld() { game::UserConsentManager::ResetForNewRun(); }

    // Forgets the answer, so the next flow shows the window again.
    static void ForgetAnswer() {
        for (const char* key : {"zrt_gdpr_state", "cons", "constpver", "consver"})
            eng::PlayerPrefs::DeleteKey(key);
        eng::SdkEventLog::Clear();
    }
    void Step() { world.Step(float(FrameSeconds)); }

    eng::World world;
    game::UserConsentManager* manager = nullptr;
};

void Report(benchmark::State& state, std::chrono::duration<double> spent, const char* goal) {
    if (state.iterations() > 0)
        state.counters["frame_share"] = spent.count() / double(state.iterations()) / FrameSeconds;
    state.SetLabel(goal);
}

void BM_ConsentFlowStartFrame(benchmark::State& state) {
    FlowWorld flow;
    std::chrono::duration<double> spent{0};
    for (auto _ : state) {
        bool finished = false;
        const auto started = std::chrono::steady_clock::now();
        flow.manager->StartFlowInternal([&finished] { finished = true; });
        flow.Step();
        spent += std::chrono::steady_clock::now() - started;

        state.PauseTiming();
        game::GDPRWindowController* window = eng::FindObjectOfType<game::GDPRWindowController>();
        if (!window) {
            state.SkipWithError("the flow opened no GDPR window");
            break;
        }
        window->Accept();
        for (int i = 0; i < 10 && !finished; ++i)
            flow.Step();
        if (!finished) state.SkipWithError("the flow did not end");
        FlowWorld::ForgetAnswer();
        state.ResumeTiming();
    }
    Report(state, spent, "goal: frame_share <= 0.05 (50m), 0.83 ms of the 16.67 ms frame");
}
BENCHMARK(BM_ConsentFlowStartFrame)->Unit(benchmark::kMicrosecond);

void BM_ConsentFlowWaitingFrame(benchmark::State& state) {
    FlowWorld flow;
    bool finished = false;
    flow.manager->StartFlowInternal([&finished] { finished = true; });
    flow.Step();
    if (!eng::FindObjectOfType<game::GDPRWindowController>())
        state.SkipWithError("the flow opened no window");
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
        flow.Step();
    Report(state, std::chrono::steady_clock::now() - started,
           "goal: the waits' share (this minus the window-only frame) <= 0.005 (5m), 0.083 ms");
    if (finished) state.SkipWithError("the flow ended without an answer");
}
BENCHMARK(BM_ConsentFlowWaitingFrame)->Unit(benchmark::kMicrosecond);

// The same window on screen without a flow waiting for it.
void BM_ConsentWindowOnlyFrame(benchmark::State& state) {
    FlowWorld flow;
    auto* settings =
        eng::AssetDatabase::Of(flow.world).LoadResource<game::UserConsentSettings>("UserConsentSettings");
    if (!settings || !eng::Instantiate(settings->popupPrefab.Get()))
        state.SkipWithError("no GDPR window template");
    flow.Step();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
        flow.Step();
    Report(state, std::chrono::steady_clock::now() - started, "baseline of the waiting frame");
}
BENCHMARK(BM_ConsentWindowOnlyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
