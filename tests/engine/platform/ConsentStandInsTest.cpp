// The consent stand-ins: the consent-management platform answers at the start of
// a later frame (never inside the call), the player's answer sets the status and
// writes the purposes into the platform shared preferences; the engine's consent
// module and the tracking bridge answer as set, and every call is recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ConsentPlatformSdk.h"
#include "engine/platform/EngineConsentModule.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/platform/TrackingAuthorization.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Gives each test a world of its own, an empty call log and a preference store reset to memory.
// The log and the store are reached through static functions, so without SetUp the calls and
// purposes of one test would show up in the next.
class ConsentStandIns : public ::testing::Test {
protected:
    void SetUp() override {
        SdkEventLog::Clear();
        PlatformSharedPrefs::Store().ResetToMemory();
    }
    void TearDown() override { SdkEventLog::Clear(); }
    void Configure(const char* behaviour) {
        std::string error;
        ASSERT_TRUE(SdkStandIns::Of(world).Configure(behaviour, error)) << error;
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const SdkCall& c : SdkEventLog::Calls())
            if (c.sdk == "consent_platform") calls.push_back(c.call);
        return calls;
    }

    test::TestWorld world;
};

TEST_F(ConsentStandIns, ThePlatformAnswersInALaterFrameAsItsBehaviourSays) {
    // The entries of "updates" are used up in order, one for each request: the first succeeds, the
    // second fails with "offline", the third gives no answer. "shows" scripts the player's answer
    // to the form, half a second after it is shown.
    Configure(
        R"({"consent_platform": {"updates": [{"delay": 0, "status": "NotRequired"}, {"error": "offline"},
                                                   {"none": true}],
                                       "privacyOptions": "Required",
                                       "shows": [{"delay": 0.5, "status": "Obtained", "purposes": "1011"}]}})");
    ConsentPlatformSdk& sdk = ConsentPlatformSdk::Get();
    std::vector<std::string> answers;
    auto note = [&](std::optional<ConsentFormError> e) { answers.push_back(e ? e->message : "ok"); };
    EXPECT_EQ(sdk.GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirement::Unknown);
    sdk.RequestConsentInfoUpdate({}, note);
    EXPECT_TRUE(answers.empty()); // never inside the call
    world.StepFrames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});
    EXPECT_EQ(sdk.GetConsentStatus(), ConsentPlatformStatus::NotRequired);
    EXPECT_EQ(sdk.GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirement::Required);
    // Both requests are open at the same time and take the second and third entries, so a full
    // second of stepping adds one answer, not two.
    sdk.RequestConsentInfoUpdate({}, note);
    sdk.RequestConsentInfoUpdate({}, note);
    world.StepSeconds(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "offline"})); // the third never answers

    std::shared_ptr<ConsentForm> loaded;
    sdk.LoadConsentForm([&](std::shared_ptr<ConsentForm> form, std::optional<ConsentFormError> e) {
        EXPECT_FALSE(e);
        // The form is moved out of the callback because it has to stay alive until Show is called
        // on it further down.
        loaded = std::move(form);
    });
    world.StepSeconds(0.2f);
    ASSERT_TRUE(loaded);
    bool dismissed = false;
    // The flag turns true only if the callback runs and carries no error, so a failed show would
    // not pass for a dismissal.
    loaded->Show([&](std::optional<ConsentFormError> e) { dismissed = !e; });
    // The scripted delay is 0.5 s: after 0.4 s the form is still open, and after 0.4 + 0.2 = 0.6 s
    // it has been answered.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(dismissed);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(sdk.GetConsentStatus(), ConsentPlatformStatus::Obtained);
    EXPECT_EQ(PlatformSharedPrefs::GetString(ConsentPlatformSdk::PurposeConsentsKey), "1011");

    sdk.Reset();
    // The calls are read after Reset, which clears the status and the stored purposes but not the
    // call log; that is why "Reset" itself can be the last entry.
    const std::vector<std::string> recorded = Calls();
    EXPECT_EQ(sdk.GetConsentStatus(), ConsentPlatformStatus::Unknown);
    EXPECT_FALSE(PlatformSharedPrefs::HasKey(ConsentPlatformSdk::PurposeConsentsKey));
    // The count is 3 because a request is recorded when it is made, whether it succeeds, fails or
    // is never answered.
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "RequestConsentInfoUpdate"), 3);
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "ConsentFormDismissed"), 1);
    EXPECT_EQ(recorded.back(), "Reset");
}

TEST_F(ConsentStandIns, EngineConsentAndTrackingAnswerAsSet) {
    Configure(R"({"engine_consent": {"throws": "consent module offline"},
                  "tracking_authorization": {"status": "Denied"}})");
    EXPECT_THROW(EngineConsentModule::Get().SetConsentState({ConsentIntent::Granted, ConsentIntent::Granted}),
                 std::runtime_error);
    // The call that threw has not stored the intents passed to it.
    EXPECT_EQ(EngineConsentModule::Get().GetConsentState().adsIntent, ConsentIntent::Unknown);
    std::optional<TrackingStatus> status;
    TrackingAuthorization::Get().GetAuthorizationStatus([&](TrackingStatus s) { status = s; });
    // The optional is still empty if the callback has not run, and then it equals no status. No
    // frame is stepped, so this also shows that the answer comes inside the call, unlike the
    // consent platform's.
    EXPECT_EQ(status, TrackingStatus::Denied); // at once
    TrackingAuthorization::Get().OpenSettings();
    ASSERT_FALSE(SdkEventLog::Calls().empty());
    EXPECT_EQ(SdkEventLog::Calls().back().sdk, "tracking_authorization");
    EXPECT_EQ(SdkEventLog::Calls().back().call, "OpenSettings");
}

} // namespace
