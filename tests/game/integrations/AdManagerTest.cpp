/*
 * Runs the ad manager against a scripted mediation SDK and checks the calls it makes to product
 * analytics, app analytics and attribution. Each test passes the rig a JSON script of load and
 * show outcomes, builds the SDK objects, and steps game time until the scripted answers have
 * arrived. A show request then leads to analytics events, one of two caller callbacks and a new
 * load request. The results are read from the recorded SDK calls and the world's log, so the
 * frames stepped must cover the scripted delays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/integrations/AdAppLovinMaxWrapper.h"
#include "game/integrations/AdManager.h"
#include "game/integrations/SdkRig.h"

using game::AdManager;
using sdktest::Json;
using sdktest::SdkRig;

namespace {

// The rewarded-video events sent so far, as "event:placement:result".
std::vector<std::string> VideoEvents() {
    std::vector<std::string> out;
    for (const eng::SdkCall* c : SdkRig::Calls("product_analytics", "ReportEvent")) {
        const std::string message = c->args["message"];
        // A search limited to position 0 is a prefix test, so other product events are passed
        // over.
        if (message.rfind("video_ads_", 0) != 0) continue;
        const Json& p = c->args["parameters"];
        out.push_back(message + ":" + p["placement"].get<std::string>() + ":" +
                      p["result"].get<std::string>());
    }
    return out;
}

// The callbacks hold a reference to this object, so it has to live until the show has ended.
struct Outcome {
    std::vector<std::string> finished, fell;
};

// Asks for a video with callbacks that note what they were given.
void Show(Outcome& o, const std::string& placement, int levelNumber = 7,
          const std::string& levelName = "ElevatorLoading") {
    AdManager::Instance()->TryShowReward(
        placement, levelNumber, levelName, 12, 1, [&o](const std::string& p) { o.finished.push_back(p); },
        [&o](const std::string& p) { o.fell.push_back(p); });
}

TEST(AdManager, WithNothingLoadedOnlyAvailabilityIsSentAndTheCallerFalls) {
    // A delay of 100 s is far longer than the few frames stepped here, so the load is still
    // pending whenever a video is asked for.
    SdkRig rig(R"({"mediation": {"loads": [{"delay": 100}]}})");
    rig.BuildSdkObjects();
    rig.world.StepFrames(2);
    ASSERT_FALSE(AdManager::Instance()->IsRewardReady());

    Outcome o;
    Show(o, "SkipLevel");
    // Both callbacks are null: having nothing to show must be handled without a caller to tell,
    // and the availability event is still sent.
    AdManager::Instance()->TryShowReward("Shop", 7, "ElevatorLoading", 12, 1, nullptr, nullptr);
    rig.world.StepFrames(2);

    EXPECT_EQ(o.fell, std::vector<std::string>{"SkipLevel"});
    EXPECT_TRUE(o.finished.empty());
    EXPECT_EQ(VideoEvents(), (std::vector<std::string>{"video_ads_available:skiplevel:not_available",
                                                       "video_ads_available:shop:not_available"}));
    EXPECT_EQ(SdkRig::Count("mediation", "ShowRewardedAd"), 0u);
}

// How a show ends decides the watch result and which callback runs; every end loads the next video.
TEST(AdManager, AShowsEndGivesTheWatchResultAndTheCallback) {
    // The reward decides the callback and a click only changes the result: "clicked" wins over
    // "watched" whether it comes before or after the reward. Without a reward the result is
    // "canceled" and the caller falls.
    struct Case {
        const char* events;
        const char* result;
        bool finished;
    } cases[] = {
        {R"(["displayed", "hidden"])", "canceled", false},
        {R"(["displayed", "clicked", "reward", "hidden"])", "clicked", true},
        {R"(["displayed", "reward", "clicked", "hidden"])", "clicked", true},
        {R"(["displayed", "reward", "hidden"])", "watched", true},
        {R"(["displayFailed"])", "canceled", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        SdkRig rig(
            std::string(
                R"({"mediation": {"loads": [{"delay": 0.1}], "shows": [{"interval": 0.5, "events": )") +
            c.events + R"(, "error": {"code": "NoFill", "message": "nothing to show"}}]}})");
        rig.BuildSdkObjects();
        // Lets the 0.1 s load finish; a request made earlier would find nothing ready and no show
        // would start.
        rig.world.StepSeconds(0.3f);
        ASSERT_TRUE(AdManager::Instance()->IsRewardReady());

        Outcome o;
        Show(o, "Merge_Window", 9, "ElevatorLoading");
        rig.world.StepSeconds(3.0f);

        EXPECT_EQ(VideoEvents(),
                  (std::vector<std::string>{"video_ads_available:merge_window:success",
                                            "video_ads_started:merge_window:start",
                                            std::string("video_ads_watch:merge_window:") + c.result}));
        // The callbacks get the placement as the caller wrote it, "Merge_Window", while the events
        // carry it in lower case.
        EXPECT_EQ(o.finished,
                  c.finished ? std::vector<std::string>{"Merge_Window"} : std::vector<std::string>{});
        EXPECT_EQ(o.fell, c.finished ? std::vector<std::string>{} : std::vector<std::string>{"Merge_Window"});
        // One load from the start and one after the show ended, a failed display included.
        EXPECT_EQ(SdkRig::Count("mediation", "LoadRewardedAd"), 2u);
        // The script holds the error in each case, but only a failed display may log it, so the
        // other cases check that it stays out of the log.
        const bool failed = std::string(c.events).find("displayFailed") != std::string::npos;
        EXPECT_EQ(rig.world.log.Has(eng::LogLevel::Error, "AdWrapperAndroidIOS: Max SDK error code: NoFill"),
                  failed);
        EXPECT_EQ(rig.world.log.Has(eng::LogLevel::Error,
                                    "AdWrapperAndroidIOS: Max SDK error message: nothing to show"),
                  failed);
    }
}

TEST(AdManager, TheWatchEventCarriesTheLevelAndLowerCasedStrings) {
    SdkRig rig(R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.1}]}})");
    rig.BuildSdkObjects();
    rig.world.StepFrames(3);
    Outcome o;
    // The Ä must come out as ä, which a lower-casing limited to ASCII letters would miss.
    Show(o, "SkipLevel", 4, "Room_ÄB");
    rig.world.StepSeconds(1.0f);
    auto reports = SdkRig::Calls("product_analytics", "ReportEvent");
    ASSERT_FALSE(reports.empty());
    // The expected text is parsed and dumped again, so its line breaks and spacing do not matter.
    // The connection value comes from the manager itself, which keeps the test independent of the
    // machine's network.
    EXPECT_EQ(
        reports.back()->args.dump(),
        Json::parse(R"({"message": "video_ads_watch", "parameters": {"ad_type": "rewarded",
                  "placement": "skiplevel", "result": "watched", "connection": )" +
                    std::to_string(AdManager::CheckConnetion()) +
                    R"(, "level_number": 4, "level_name": "room_äb", "level_count": 12, "level_random": 1}})")
            .dump());
}

// Game seconds from now until the next load request, stepping one-second frames and skipping `skip`
// seconds in one frame once the failure has been handled.
int SecondsToNextLoad(SdkRig& rig, double skip) {
    // For a wait of 6 and a skip of 4, the first step brings the failure at 1 s, the skip leads to
    // 5 s, and two single steps reach the request at 7 s. The skip stops short of the expected
    // time so that the last seconds are still measured one by one.
    const size_t before = SdkRig::Count("mediation", "LoadRewardedAd");
    const double start = rig.world.GetClock().time;
    rig.world.Step(1.0f);
    // If the request has already been made in the first step, skipping would only add time to the
    // result.
    if (skip > 0 && SdkRig::Count("mediation", "LoadRewardedAd") == before) rig.world.Step(float(skip));
    // The guard ends the loop when no request comes; the returned time is then wrong and the
    // caller's comparison fails instead of hanging.
    for (int guard = 0; SdkRig::Count("mediation", "LoadRewardedAd") == before && guard < 100; ++guard)
        rig.world.Step(1.0f);
    return int(std::lround(rig.world.GetClock().time - start));
}

TEST(AdManager, FailedLoadsWaitSixfoldLongerUpToTheCapAndASuccessStartsAgainAtSix) {
    // Eight failures give waits of 6, 36, 216 and so on up to 6^7 = 279936, and the eighth repeats
    // that cap. Then come one success and one more failure, which shows where the waits start
    // again.
    std::string fail = R"({"delay": 0, "error": {"code": "NoFill", "message": "No fill"}})";
    std::string loads;
    for (int i = 0; i < 8; ++i)
        loads += fail + ",";
    SdkRig rig(R"({"mediation": {"loads": [)" + loads + R"({"delay": 0}, )" + fail +
                   R"(], "shows": [{"interval": 0, "events": ["hidden"]}]}})",
               1.0f);
    // The clock would otherwise cut the long skips short; the largest is 279934 s in a single
    // frame.
    rig.world.GetClock().maximumDeltaTime = 1e7f;
    rig.BuildSdkObjects();
    rig.world.Step(1.0f); // the SDK initialises and takes the first request

    // Each wait starts in the frame after the request, when the failure arrives.
    for (int wait : {6, 36, 216, 1296, 7776, 46656, 279936, 279936})
        EXPECT_EQ(SecondsToNextLoad(rig, wait - 2), wait + 1) << "wait " << wait;
    // The last wait ended with the ninth request, and this frame delivers its success.
    rig.world.Step(1.0f);
    ASSERT_TRUE(AdManager::Instance()->IsRewardReady());

    AdManager::Instance()->TryShowReward("Shop", 1, "ElevatorLoading", 1, 0, nullptr, nullptr);
    rig.world.Step(1.0f); // hidden: the next video is asked for at once, and fails
    // One frame for the failure plus a wait of 6 s makes 7. Had the success not reset the wait,
    // the guard would run out long before the next request.
    EXPECT_EQ(SecondsToNextLoad(rig, 4), 7);
    // Nine failed loads, eight before the success and one after it, with two error lines each.
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 2 * 9);
}

TEST(AdManager, TheRetryWaitPausesWithGameTime) {
    SdkRig rig(
        R"({"mediation": {"loads": [{"delay": 0, "error": {"code": "NoFill", "message": "No fill"}}]}})",
        1.0f);
    rig.world.GetClock().maximumDeltaTime = 1.0f;
    rig.BuildSdkObjects();
    // The rig's frames are 1 s long, so each of the frames counted below is one second of the
    // wait.
    rig.world.StepFrames(2); // the SDK initialises, then the failure comes: the 6 s wait starts
    eng::Time::SetTimeScale(0.0f);
    // Fifty frames at scale 0 add nothing to the wait. The five that follow bring it to 5 s, still
    // one request, and the sixth completes it.
    rig.world.StepFrames(50);
    eng::Time::SetTimeScale(1.0f);
    rig.world.StepFrames(5);
    EXPECT_EQ(SdkRig::Count("mediation", "LoadRewardedAd"), 1u);
    rig.world.StepFrames(1);
    EXPECT_EQ(SdkRig::Count("mediation", "LoadRewardedAd"), 2u);
}

// A paid impression goes to app analytics twice (transaction, then "ad_impression") and then to
// attribution; app analytics is skipped before its dependency check, for negative revenue and
// without its wrapper.
TEST(AdManager, APaidImpressionIsReportedToAppAnalyticsThenAttribution) {
    // Only the first case reaches app analytics; each of the others breaks one condition.
    // Attribution is expected in all four, even for the negative revenue.
    struct Case {
        const char* name;
        const char* appAnalytics;
        double revenue;
        bool firebase;
        bool toAppAnalytics;
    } cases[] = {
        {"paid", R"({"answerDelay": 0.1})", 0.25, true, true},
        {"before the dependency check", R"({"answerDelay": 100})", 0.25, true, false},
        {"negative revenue", R"({"answerDelay": 0.1})", -1.5, true, false},
        {"wrapper absent", R"({"answerDelay": 0.1})", 0.25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdkRig rig(std::string(R"({"app_analytics": )") + c.appAnalytics +
                   R"(, "mediation": {"loads": [{"delay": 0.2}], "shows": [{"interval": 0.2, "revenue": )" +
                   std::to_string(c.revenue) +
                   R"(, "events": ["displayed", "revenue", "reward", "hidden"]}]}})");
        rig.BuildSdkObjects(c.firebase);
        // Covers the 0.1 s dependency answer and the 0.2 s load. An answer delay of 100 s is still
        // outstanding when the test ends.
        rig.world.StepSeconds(0.5f);
        AdManager::Instance()->TryShowReward("Skin gift", 3, "ElevatorLoading", 5, 0, nullptr, nullptr);
        rig.world.StepSeconds(1.5f);

        // Both kinds of call go into one list in the order they were made, so the comparison also
        // checks that attribution comes last.
        std::vector<std::string> sent;
        for (const eng::SdkCall& call : eng::SdkEventLog::Calls())
            if (call.call == "LogEvent" || call.call == "LogAdRevenue") sent.push_back(call.args.dump());
        // Formatted by the same JSON type as the recorded calls, so the number's text matches in
        // the comparison.
        const std::string revenue = Json(c.revenue).dump();
        std::vector<std::string> expected;
        if (c.toAppAnalytics) {
            expected.push_back(Json::parse(R"({"name": "purchase", "parameters": {"adUnitIdentifier": "***",
                "currency": "USD", "networkName": "AppLovin", "value": )" +
                                           revenue + R"(, "location": "US"}})")
                                   .dump());
            expected.push_back(
                Json::parse(R"({"name": "ad_impression", "parameters": {"platformName": "Applovin",
                "adUnitId": "***", "adNetwork": "AppLovin", "adFormat": "REWARDED", "revenue": )" +
                            revenue + R"(, "currency": "USD"}})")
                    .dump());
        }
        expected.push_back(
            Json::parse(R"({"monetizationNetwork": "Applovin MAX", "mediationNetwork": "ApplovinMax",
            "currency": "USD", "revenue": )" +
                        revenue + R"(, "parameters": {"country": "USA", "ad_type": "REWARDED",
            "ad_unit": "***", "placement": "skin gift"}})")
                .dump());
        EXPECT_EQ(sent, expected);
        // The warning belongs to the absent wrapper alone; the other two cases that skip app
        // analytics must not log it.
        EXPECT_EQ(rig.world.log.Has(eng::LogLevel::Warning,
                                    "No FirebaseWrapper: the ad revenue goes to attribution only"),
                  !c.firebase);
    }
}

TEST(AdManager, TheAttributionRevenueLineHidesTheUnitId) {
    // The script names no events for this show, and the revenue is reported all the same, so a
    // paid impression is part of the rig's default sequence.
    SdkRig rig(R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.1, "revenue": 0.5}]}})");
    rig.BuildSdkObjects();
    rig.world.StepFrames(3);
    AdManager::Instance()->TryShowReward("WindowWin", 3, "ElevatorLoading", 5, 0, nullptr, nullptr);
    rig.world.StepSeconds(1.0f);
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Warning,
        "Appsflyer, log ad revenue with Network Name: applovin, Mediation Network: ApplovinMax, Revenue: "
        "0.5, "
        "Ad Type: REWARDED, Ad Unit: ***, Placement: Applovin MAX, adType: REWARDED' sent."));
}

} // namespace
