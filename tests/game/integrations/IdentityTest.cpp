/*
 * Checks how an identity request treats good, bad, late and missing answers from the platform's id
 * provider. Each test scripts the provider through the rig's JSON, starts RequestAsync and steps
 * frames until its task completes, as the request only advances while the world is stepped. The
 * outcome is read from the result, from the prefixed log lines and from the recorded GetAppId
 * calls. When the attempts run out, the device identifier takes the provider's place and the
 * request still succeeds.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceIdentifier.h"
#include "game/integrations/SdkRig.h"
#include "game/integrations/identity/ApplicationIdentity.h"
#include "game/integrations/identity/IdentityText.h"

using game::identity::ApplicationIdentity;
using game::identity::IdentityResult;
using game::identity::Options;
using sdktest::SdkRig;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> IdentityLines(const eng::test::TestWorld& world) {
    std::vector<std::string> out;
    const std::string prefix = "[ApplicationIdentity]: ";
    // rfind with position 0 matches only at the start, so lines from other sources are left out
    // and the prefix can be cut off by its length.
    for (const eng::LogEntry& e : world.log.Entries())
        if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text.substr(prefix.size()));
    return out;
}

// Runs one request to its end; the result, or a failure named "unfinished".
IdentityResult Request(SdkRig& rig, Options options = Options(), float limit = 10.0f) {
    eng::Task<IdentityResult> task = ApplicationIdentity::RequestAsync(options);
    // The limit keeps a request that never completes from hanging the test, and Result is read
    // only once the task is done.
    if (!rig.StepUntil([&] { return task.IsCompleted(); }, limit))
        return IdentityResult("", false, "unfinished");
    return task.Result();
}

std::string Fallback(int attempts) {
    return "Failed to request application identity after " + std::to_string(attempts) +
           " attempts. [RegularIdentity] was requested as fallback";
}

// Each way an attempt fails gives its message; after the last attempt the device's identifier is used.
TEST(ApplicationIdentity, EachFailedAttemptIsLoggedAndTheDeviceIdIsTheFallback) {
    // An id made only of zeros and dashes is rejected, and that includes Unicode dashes. A blank
    // error text is replaced by "Unknown error". In the raw strings the escapes are decoded by the
    // JSON parser; in the expected messages the C++ compiler does it.
    struct Case {
        const char* provider;
        const char* message;
    } cases[] = {
        {R"({"answers": [{"id": "00000000-0000-0000-0000-000000000000"}]})",
         "Invalid identity [00000000-0000-0000-0000-000000000000] received"},
        {R"({"answers": [{"id": "0\u2010\u2015-00"}]})", "Invalid identity [0\u2010\u2015-00] received"},
        {R"({"answers": [{"error": "play services missing"}]})", "play services missing"},
        {R"({"answers": [{"error": " \t "}]})", "Unknown error"},
        {R"({"answers": [{"none": true}]})", "Timeout (00:00:00.5000000)"},
        {R"({"answers": [{"throw": "no such method"}]})", "Java invocation failed: no such method"},
        {R"({"present": false})",
         "Failed to initialize [AndroidIdentity] - [_activity]: [], [_provider]: []]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        SdkRig rig(std::string(R"({"app_id_provider": )") + c.provider + "}");
        // A 500 ms timeout, 100 ms between attempts and a single attempt, so each case logs one
        // failure before the fallback.
        IdentityResult result = Request(rig, Options(500ms, {}, 100ms, 1));
        EXPECT_TRUE(result.IsSuccess());
        EXPECT_EQ(result.Result(), eng::DeviceIdentifier::ForScope("device"));
        // The whole list is compared: the fallback adds neither the id line nor the timing line
        // that a good answer from the provider gives.
        EXPECT_EQ(IdentityLines(rig.world),
                  (std::vector<std::string>{std::string("(1) ") + c.message, Fallback(1)}));
    }
}

TEST(ApplicationIdentity, ARejectedIdIsRetriedAfterTheIntervalAndTheGoodOneIsLogged) {
    // The second answer carries a later error, which must not show up among the three lines
    // checked below.
    SdkRig rig(R"({"app_id_provider": {"answers": [{"delay": 0, "id": "00000000-0000-0000-0000-000000000000"},
                                                   {"delay": 0, "id": "7f0c-app-set", "then": {"error": "late"}}]}})");
    IdentityResult result = Request(rig);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(result.Result(), "7f0c-app-set");
    auto asks = SdkRig::Calls("app_id_provider", "GetAppId");
    ASSERT_EQ(asks.size(), 2u);
    // 100 ms after the answer came in.
    const double gap = double(asks[1]->frame - asks[0]->frame) * rig.world.FrameDt();
    // At 60 frames a second the 100 ms pause is 6 frames; the upper bound leaves room for up to
    // 12.
    EXPECT_GE(gap, 0.1);
    EXPECT_LE(gap, 0.2);
    auto lines = IdentityLines(rig.world);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "(1) Invalid identity [00000000-0000-0000-0000-000000000000] received");
    EXPECT_EQ(lines[1], "7f0c-app-set");
    EXPECT_EQ(lines[2].rfind("Time to retrieve identity: 00:00:00.", 0), 0u) << lines[2];
    // The measured time varies, so only its fixed start and the length of the line are checked;
    // the 0.2 s here is just a sample of the right width.
    EXPECT_EQ(lines[2].size(), std::string("Time to retrieve identity: 00:00:00.2000000").size());
}

TEST(ApplicationIdentity, ThreeTimeoutsAndTwoPausesComeBeforeTheFallback) {
    SdkRig rig(R"({"app_id_provider": {"answers": [{"none": true}]}})");
    eng::Task<IdentityResult> task = ApplicationIdentity::RequestAsync();
    // Three timeouts of 0.5 s and two pauses of 0.1 s make 1.7 s, so the task is still open at 1.6
    // s and done at 1.8 s. No pause follows the last attempt. The request is made without options,
    // so this also pins their defaults.
    rig.world.StepSeconds(1.6f);
    EXPECT_FALSE(task.IsCompleted());
    rig.world.StepSeconds(0.2f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().Result(), eng::DeviceIdentifier::ForScope("device"));
    EXPECT_EQ(IdentityLines(rig.world),
              (std::vector<std::string>{"(1) Timeout (00:00:00.5000000)", "(2) Timeout (00:00:00.5000000)",
                                        "(3) Timeout (00:00:00.5000000)", Fallback(3)}));
}

TEST(ApplicationIdentity, AnInfiniteTimeoutWaitsForTheAnswer) {
    // Four seconds is far beyond the default timeout of 0.5 s but within the 10 s limit of
    // Request. A single GetAppId call shows that the wait was not cut into retries.
    SdkRig rig(R"({"app_id_provider": {"answers": [{"delay": 4, "id": "slow-app-set-id"}]}})");
    IdentityResult result = Request(rig, Options(Options::InfiniteTimeout, {}, 100ms, 3));
    EXPECT_EQ(result.Result(), "slow-app-set-id");
    EXPECT_EQ(SdkRig::Count("app_id_provider", "GetAppId"), 1u);
}

TEST(ApplicationIdentity, NoRetryAttemptsStillMakesOneAttempt) {
    SdkRig rig(R"({"app_id_provider": {"answers": [{"error": "offline"}]}})");
    IdentityResult result = Request(rig, Options(500ms, {}, 100ms, 0));
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(SdkRig::Count("app_id_provider", "GetAppId"), 1u);
    // The fallback line counts the attempt really made, 1, and not the 0 that was asked for.
    EXPECT_EQ(IdentityLines(rig.world), (std::vector<std::string>{"(1) offline", Fallback(1)}));
}

TEST(ApplicationIdentity, TimeSpansReadAsHoursMinutesAndSevenDecimals) {
    using game::identity::TimeSpanText;
    EXPECT_EQ(TimeSpanText(500ms), "00:00:00.5000000");
    // 3,723,004 ms is 3,600 s + 120 s + 3 s + 4 ms, hence 01:02:03 and .0040000.
    EXPECT_EQ(TimeSpanText(3'723'004ms), "01:02:03.0040000");
    // The infinite timeout is printed like a span of minus one millisecond.
    EXPECT_EQ(TimeSpanText(Options::InfiniteTimeout), "-00:00:00.0010000");
}

} // namespace
