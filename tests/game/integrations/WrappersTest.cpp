#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/MediationSdk.h"
#include "game/integrations/AdManager.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/integrations/FirebaseWrapper.h"
#include "game/integrations/SdkRig.h"

using sdktest::SdkRig;

namespace {

// Later copies of the persistent SDK objects destroy themselves and leave the first ones in charge.
TEST(SdkWrappers, SecondCopiesDestroyThemselves) {
    SdkRig rig;
    rig.BuildSdkObjects();
    // The first copies get a frame to start before their addresses are taken, so the second batch
    // meets instances that are already in charge.
    rig.world.StepFrames(1);
    game::AdManager* manager = game::AdManager::Instance();
    game::FirebaseWrapper* firebase = game::FirebaseWrapper::Instance();
    game::AppsFlyerWrapper* attribution = game::AppsFlyerWrapper::Instance();
    ASSERT_TRUE(manager && firebase && attribution);

    rig.world.BuildScene(R"({"objects": [
      {"id": 1, "name": "AdManager2", "components": [{"id": 2, "type": "AdManager"}]},
      {"id": 3, "name": "FirebaseWrapper2", "components": [{"id": 4, "type": "FirebaseWrapper"}]},
      {"id": 5, "name": "AppsFlyerWrapper2", "components": [{"id": 6, "type": "AppsFlyerWrapper"}]}]})");
    // A destroyed object leaves the world within a frame, so the lookups by name below need this
    // step first.
    rig.world.StepFrames(1);

    EXPECT_EQ(rig.world.Find("AdManager2"), nullptr);
    EXPECT_EQ(rig.world.Find("FirebaseWrapper2"), nullptr);
    EXPECT_EQ(rig.world.Find("AppsFlyerWrapper2"), nullptr);
    EXPECT_EQ(game::AdManager::Instance(), manager);
    EXPECT_EQ(game::FirebaseWrapper::Instance(), firebase);
    EXPECT_EQ(game::AppsFlyerWrapper::Instance(), attribution);
    // The counts cover both batches: a copy that reached its SDK before destroying itself would
    // make one of them 2.
    EXPECT_EQ(SdkRig::Count("mediation", "InitializeSdk"), 1u);
    EXPECT_EQ(SdkRig::Count("app_analytics", "CheckAndFixDependenciesAsync"), 1u);
    EXPECT_EQ(SdkRig::Count("attribution", "InitSdk"), 1u);
}

// Both cases must end in the same logged sentence followed by the status. An absent SDK has no
// configured status and is expected to be reported as UnavailableMissing.
TEST(SdkWrappers, TheAppAnalyticsCheckFailingOrAbsentIsLoggedAndKeepsItOff) {
    struct Case {
        const char* behaviour;
        const char* error;
    } cases[] = {
        {R"({"app_analytics": {"dependencyStatus": "UnavailableUpdating"}})",
         "Could not resolve all Firebase dependencies: UnavailableUpdating"},
        {R"({"app_analytics": {"present": false}})",
         "Could not resolve all Firebase dependencies: UnavailableMissing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        SdkRig rig(c.behaviour);
        rig.BuildSdkObjects();
        // The check answers asynchronously; half a second is enough for the answer to arrive and
        // be logged.
        rig.world.StepSeconds(0.5f);
        EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error, c.error));
        EXPECT_FALSE(game::FirebaseWrapper::IsInit());
    }
}

// The social SDK: only activated when already initialised; initialised and announced by the wrapper;
// a failed initialisation is logged and announces nothing.
TEST(SdkWrappers, TheSocialWrapperInitialisesActivatesOrReportsTheFailure) {
    // The whole call list is compared, so order and surplus calls count too: "initialized" must
    // give ActivateApp alone, without a second Init, and "failing" must stop after Init.
    struct Case {
        const char* state;
        std::vector<std::string> calls;
        bool failed;
    } cases[] = {
        {"initialized", {"ActivateApp"}, false},
        {"initializing", {"Init", "ActivateApp", "LogAppEvent"}, false},
        {"failing", {"Init"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The state is spliced into the JSON text, giving for example {"social": {"state":
        // "failing"}}.
        SdkRig rig(std::string(R"({"social": {"state": ")") + c.state + R"("}})");
        rig.world.BuildScene(
            R"({"objects": [{"name": "FacebookWrapper", "components": [{"type": "FacebookWrapper"}]}]})");
        rig.world.StepSeconds(0.5f);
        std::vector<std::string> calls;
        for (const eng::SdkCall* call : SdkRig::Calls("social"))
            calls.push_back(call->call);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(rig.world.log.Has(eng::LogLevel::Error, "Failed to Initialize the Facebook SDK"), c.failed);
        // Only the "initializing" case expects three calls and so has a LogAppEvent; in the other
        // cases the index [0] would read an empty list.
        if (c.calls.size() == 3) {
            // The expected JSON is parsed and dumped again, so the line breaks and spaces of the
            // literal do not affect the comparison.
            EXPECT_EQ(
                SdkRig::Calls("social", "LogAppEvent")[0]->args.dump(),
                sdktest::Json::parse(R"({"name": "fb_mobile_activate_app", "valueToSum": null, "parameters":
                          {"fb_content_id": "initialized", "fb_description": "initialized app!", "fb_success": "1"}})")
                    .dump());
        }
    }
}

// The SDK hides the game at 1 s and shows it again at 2 s, so the checks at 1.5 s and 2.5 s fall
// on either side of the return. The show still arrives while the time scale is 0, so its schedule
// cannot depend on game time.
TEST(SdkWrappers, GameTimeStopsWhileTheSocialSdkHidesTheGame) {
    SdkRig rig(R"({"social": {"hideAt": [1], "showAt": [2]}})");
    rig.world.BuildScene(
        R"({"objects": [{"name": "FacebookWrapper", "components": [{"type": "FacebookWrapper"}]}]})");
    rig.world.StepSeconds(1.5f);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// A key of the wrong form: an error naming the key and its form, not the value; that SDK stays off
// and the others start.
TEST(SdkKeys, AKeyOfTheWrongFormKeepsItsSdkOffAndIsNotShown) {
    SdkRig rig;
    // This file has to be in place before BuildSdkObjects. Two of its five values have the wrong
    // form, the mediation key and the product analytics key; the other three must be accepted.
    rig.world.Assets().AddFileText("config/SdkKeys.json", R"({"type": "SdkKeys", "fields": {
        "applovinSdkKey": "short-mediation-key", "applovinRewardedAdUnitId": "fd55911ea2cbd390",
        "appsFlyerDevKey": "xTmknuj64AX6VM2ewMuBY6", "appsFlyerAppID": "6443812345",
        "appMetricaApiKey": "not-a-uuid-product-key"}})");
    rig.BuildSdkObjects();
    rig.world.StepSeconds(0.5f);

    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error,
                                  "SdkKeys.applovinSdkKey: expected 86 URL-safe base64 characters; "
                                  "the mediation SDK stays off"));
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Error,
        "SdkKeys.appMetricaApiKey: expected a UUID of 36 characters (8-4-4-4-12 hexadecimal "
        "digits); the product analytics SDK stays off"));
    // Exactly two errors, one for each malformed key, also shows that none of the well-formed
    // values was rejected.
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(SdkRig::Calls("mediation").empty());
    EXPECT_TRUE(SdkRig::Calls("product_analytics").empty());
    EXPECT_EQ(SdkRig::Count("attribution", "StartSdk"), 1u);
    // With its SDK off the manager still exists and answers that no reward is ready.
    EXPECT_FALSE(game::AdManager::Instance()->IsRewardReady());

    // All five values are searched for, the accepted ones as well, in every log entry and in the
    // arguments of every recorded SDK call.
    for (const char* key : {"short-mediation-key", "not-a-uuid-product-key", "xTmknuj64AX6VM2ewMuBY6",
                            "6443812345", "fd55911ea2cbd390"}) {
        for (const eng::LogEntry& e : rig.world.log.Entries())
            EXPECT_EQ(e.text.find(key), std::string::npos) << e.text;
        for (const eng::SdkCall& c : eng::SdkEventLog::Calls())
            EXPECT_EQ(c.args.dump().find(key), std::string::npos) << c.args.dump();
    }
}

} // namespace
