#include <gtest/gtest.h>

#include <functional>

#include "game/integrations/AppMetricaWrapper.h"
#include "game/integrations/ConsentState.h"
#include "game/integrations/SdkRig.h"

using game::AppMetricaWrapper;
using sdktest::Json;
using sdktest::SdkRig;

namespace {

// Every event of the vocabulary: its parameters in order and type, lower-cased strings, and whether
// the SDK's buffer is flushed right after it.
TEST(AppMetricaWrapper, EachEventCarriesItsParametersInOrderAndFlushesWhenUrgent) {
    struct Case {
        std::function<void()> send;
        // The expected ReportEvent arguments as JSON; the text also labels the case when a check
        // fails.
        const char* event;
        bool flushed;
    } cases[] = {
        {[] { AppMetricaWrapper::LevelStart(7, "ElevatorLoading", 12, 1); },
         R"({"message":"level_start","parameters":{"level_number":7,"level_name":"elevatorloading","level_count":12,"level_random":1}})",
         true},
        {[] { AppMetricaWrapper::LevelFinish(7, "Room_ÄB", 12, 0, "WIN", 42); },
         R"({"message":"level_finish","parameters":{"level_number":7,"level_name":"room_äb","level_count":12,"level_random":0,"result":"win","time":42}})",
         true},
        {[] { AppMetricaWrapper::VideoAdsAvailable("Rewarded", "Skin gift", "not_available", 0); },
         R"({"message":"video_ads_available","parameters":{"ad_type":"rewarded","placement":"skin gift","result":"not_available","connection":0}})",
         false},
        {[] { AppMetricaWrapper::VideoAdsStarted("Rewarded", "Merge_Window", "start", 1); },
         R"({"message":"video_ads_started","parameters":{"ad_type":"rewarded","placement":"merge_window","result":"start","connection":1}})",
         false},
        {[] {
             AppMetricaWrapper::VideoAdsWatch("Rewarded", "SkipLevel", "Watched", 1, 3, "ElevatorLoading", 9,
                                              1);
         },
         R"({"message":"video_ads_watch","parameters":{"ad_type":"rewarded","placement":"skiplevel","result":"watched","connection":1,"level_number":3,"level_name":"elevatorloading","level_count":9,"level_random":1}})",
         false},
        {[] {
             // A missing ad type, result or level name is sent as an empty string. Its key stays
             // in place, so the event keeps the same parameters as in the case before.
             AppMetricaWrapper::VideoAdsWatch(std::nullopt, "Shop", std::nullopt, 0, 3, std::nullopt, 9, 0);
         },
         R"({"message":"video_ads_watch","parameters":{"ad_type":"","placement":"shop","result":"","connection":0,"level_number":3,"level_name":"","level_count":9,"level_random":0}})",
         false},
        {[] { AppMetricaWrapper::RateUs(4); },
         R"({"message":"rate_us","parameters":{"show_reason":"new_player","rate_result":4}})", false},
        {[] { AppMetricaWrapper::EnterMetaScene(2); },
         R"({"message":"enter_meta","parameters":{"enter_count":2}})", true},
        {[] { AppMetricaWrapper::ExitMetaScene(2, 12.1f); },
         R"({"message":"exit_meta","parameters":{"enter_count":2,"time":12.1}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        SdkRig rig;
        c.send();
        auto calls = SdkRig::Calls("");
        // The empty SDK name matches calls to every SDK, so a stray call also breaks the count. A
        // wrong count must end the test, because calls[0] and calls[1] are read below.
        ASSERT_EQ(calls.size(), c.flushed ? 2u : 1u);
        EXPECT_EQ(calls[0]->sdk, "product_analytics");
        EXPECT_EQ(calls[0]->call, "ReportEvent");
        // Ordered JSON keeps keys as they were inserted, so comparing the dumped text checks their
        // order as well. Parsing the expected text first evens out its spacing. The exit time
        // 12.1f must arrive as 12.1; simply widened to double it would print as 12.1000003 and
        // more digits.
        EXPECT_EQ(calls[0]->args.dump(), Json::parse(c.event).dump());
        if (c.flushed) {
            EXPECT_EQ(calls[1]->call, "SendEventsBuffer");
        }
    }
}

// Activation comes before the first scene, once per world, with data sending off only for a stored revoke.
TEST(AppMetricaWrapper, IsActivatedBeforeTheFirstSceneWithDataSendingByTheStoredConsent) {
    // -1 leaves the key unset, 1 is a stored consent and 3 a stored revoke.
    for (int state : {-1, 1, 3}) {
        SCOPED_TRACE(state);
        SdkRig rig;
        if (state >= 0) eng::PlayerPrefs::SetInt("zrt_gdpr_state", state);
        rig.world.BuildScene(R"({"objects": [{"name": "First"}]})");
        // The second scene in the same world shows that activation is not repeated.
        rig.world.BuildScene(R"({"objects": [{"name": "Second"}]})");
        auto activations = SdkRig::Calls("product_analytics", "Activate");
        ASSERT_EQ(activations.size(), 1u);
        // For states -1 and 1 the text ends in true, for 3 in false: a player who has not answered
        // yet still has data sending on.
        EXPECT_EQ(activations[0]->args.dump(),
                  Json::parse(std::string(R"({"apiKey":"given","sessionTimeout":300,"logs":true,)"
                                          R"("handleFirstActivationAsUpdate":false,"dataSendingEnabled":)") +
                              (state == 3 ? "false" : "true") + "}")
                      .dump());
        EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, "[ApplicationIdentity]: v.3.0.0"));
    }
}

// The attribution SDK is stopped before its start exactly when no consent is stored.
TEST(ConsentState, TheAttributionStopBeforeStartFollowsTheStoredConsent) {
    struct Case {
        int state;
        bool stop;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SdkRig rig;
        // Here 0 is really written, while the test above leaves the key out for its unanswered
        // case.
        eng::PlayerPrefs::SetInt("zrt_gdpr_state", c.state);
        game::ConsentState::ApplyAppsFlyerBeforeStart();
        auto stops = SdkRig::Calls("attribution", "StopSdk");
        // StopSdk is called whatever the state is; only its argument changes.
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(stops[0]->args["stop"], c.stop);
        EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, std::string("[Consent] AppsFlyer stopSDK(") +
                                                               (c.stop ? "True" : "False") + ")"));
        // State 0 tells the two questions apart: the SDK is stopped, yet nothing counts as
        // revoked.
        EXPECT_EQ(game::ConsentState::IsRevokedSaved(), c.state == 3);
    }
}

} // namespace
