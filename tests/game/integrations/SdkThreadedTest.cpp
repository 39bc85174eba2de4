// Run under ThreadSanitizer (tests/threaded-targets): the answers of the app analytics dependency
// check and of the app-id provider come from worker threads while the main thread runs frames and
// reads the state they complete.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/integrations/AdManager.h"
#include "game/integrations/SdkRig.h"

using sdktest::SdkRig;

namespace {

TEST(SdkThreaded, DependencyAndIdentityAnswersFromWorkerThreads) {
    SdkRig rig(R"({"app_analytics": {"answerThread": "worker", "answerDelay": 0.05},
                   "app_id_provider": {"answers": [{"thread": "worker", "delay": 0.05, "id": "worker-app-set-id"}]},
                   "mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.05}]}})");
    rig.BuildSdkObjects();
    int framesNotReady = 0;
    // Frames run far faster than a thread starts: each one also gives the workers a moment.
    ASSERT_TRUE(rig.StepUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!game::FirebaseWrapper::IsInit()) ++framesNotReady;
        return game::FirebaseWrapper::IsInit() && game::GenerateUUID::IsSaved();
    })) <<
        [&] {
            std::string lines;
            for (const auto& e : rig.world.log.Entries())
                lines += e.text + "\n";
            return lines;
        }();
    EXPECT_GT(framesNotReady, 0);
    EXPECT_EQ(game::GenerateUUID::Uuid(), "worker-app-set-id");

    // The flag set on the worker lets the revenue events through.
    game::AdManager::Instance()->TryShowReward("Shop", 1, "ElevatorLoading", 1, 0, nullptr, nullptr);
    rig.world.StepSeconds(0.5f);
    EXPECT_EQ(SdkRig::Count("app_analytics", "LogEvent"), 2u);
    EXPECT_EQ(SdkRig::Count("app_analytics", "DefaultInstance"), 1u);
}

} // namespace
