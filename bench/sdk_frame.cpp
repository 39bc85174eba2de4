// One frame that carries a paid rewarded impression (two app analytics events and the attribution
// event with its log line), a "level_finish" and a "level_start", with the SDK record and the log
// written to files. Goal: at most 1% of the 16.67 ms frame; "frame_share" reports the share.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/MediationSdk.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/integrations/AppMetricaWrapper.h"
#include "game/integrations/ApplovineMaxConfig.h"
#include "game/integrations/FirebaseWrapper.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// Builds a small scene with the ad and analytics components, lets it start up, then times frames
// that each carry one paid impression and two level events. The share is taken from a clock around
// the whole loop, so raising the events counts as well as stepping the world.
void BM_FrameWithPaidImpressionAndLevelEvents(benchmark::State& state) {
    const std::string events = std::string(P_tmpdir) + "/twohands-bench-sdk.jsonl";
    const std::string log = std::string(P_tmpdir) + "/twohands-bench-sdk.log";
    // Keeps console output out of the measured time; the log goes to a file instead.
    eng::Log::SetStderrEnabled(false);
    eng::PlayerPrefs::Store().ResetToMemory();
    {
        eng::World world;
        world.MakeCurrent();
        std::string error;
        // The delay is configured before the scene is built, so it is already in place when the
        // components start.
        eng::SdkStandIns::Of(world).Configure(R"({"app_analytics": {"answerDelay": 0}})", error);
        // References go by id: the AdManager component points to component 4, which sits on an
        // inactive child object.
        auto scene = eng::SceneFile::Parse(R"({"objects": [
          {"id": 1, "name": "AdManager", "components": [
            {"id": 2, "type": "AdManager", "fields": {"appsFlyerWrapper": {"ref": 4}}}]},
          {"id": 3, "name": "AppsFlyerWrapper", "parent": 1, "active": false, "components": [
            {"id": 4, "type": "AppsFlyerWrapper"}]},
          {"id": 5, "name": "FirebaseWrapper", "components": [{"id": 6, "type": "FirebaseWrapper"}]}]})",
                                           "bench.json", &eng::AssetDatabase::Of(world));
        scene->Build(world);
        // 120 frames are two seconds of game time for the SDKs to start, and the check below makes
        // sure they did. If not, SkipWithError keeps the timed loop from running.
        for (int i = 0; i < 120; ++i)
            world.Step(float(FrameSeconds));
        if (!game::FirebaseWrapper::IsInit()) state.SkipWithError("the app analytics SDK did not start");

        eng::MaxAdInfo impression;
        impression.adUnitIdentifier = game::ApplovineMaxConfig::RewardedAdUnitId();
        impression.adFormat = "REWARDED";
        impression.networkName = "AppLovin";
        impression.placement = "Skin gift";
        impression.revenue = 0.0123;
        eng::MediationSdk& mediation = eng::MediationSdk::Get();
        // Removes the record of an earlier run before the file is opened again.
        std::remove(events.c_str());
        eng::SdkEventLog::Open(events);
        eng::Log::SetFile(log);
        // Started only after the scene and both files are ready, so setup does not enter the
        // share.
        const auto started = std::chrono::steady_clock::now();
        for (auto _ : state) {
            mediation.OnRewardedAdRevenuePaidEvent.Raise(impression.adUnitIdentifier, impression);
            game::AppMetricaWrapper::LevelFinish(3, "Room_3", 5, 0, "win", 41);
            game::AppMetricaWrapper::LevelStart(4, "Room_4", 5, 0);
            world.Step(float(FrameSeconds));
            // The in-memory copy is for tests; a long run would only grow it.
            eng::SdkEventLog::Clear();
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
        eng::SdkEventLog::Open("");
        eng::Log::SetFile("");
        // A skipped run has no iterations and must not divide by zero. As an example, 1000 frames
        // in 0.1 s cost 0.0001 s each, a share of 0.006.
        if (state.iterations() > 0)
            state.counters["frame_share"] = spent.count() / double(state.iterations()) / FrameSeconds;
    }
    // The files are deleted only after the block has closed and the world is gone.
    std::remove(events.c_str());
    std::remove(log.c_str());
    state.SetLabel("goal: frame_share <= 0.01 (10m), 0.17 ms of the 16.67 ms frame");
}
BENCHMARK(BM_FrameWithPaidImpressionAndLevelEvents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
