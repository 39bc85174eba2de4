// Consent carried to SDKs the consent library does not own: the registry of
// consent integrations and the app analytics SDK's bridge (its four consent
// signals, its collection switch, queueing and retrying while it starts).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/SdkEventLog.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentLog.h"
#include "game/integrations/FirebaseConsentManager.h"
#include "game/integrations/SdkConsent.h"
#include "game/integrations/SdkRig.h"

using eng::LogLevel;
using game::FirebaseConsentManager;
using game::SdkConsent;
using sdktest::Json;
using sdktest::SdkRig;

namespace {

// Put in front of each expected text by Logged, so the tests spell out only what follows it.
const std::string kPrefix = std::string(game::ConsentLog::Prefix);

// Gives each test an empty consent registry, a fresh analytics bridge and empty platform
// preferences. These are shared by the whole process, and SdkRig's constructor does not reset them
// itself, so they are cleared here. Each test builds its own rig, because the SDK's behaviour
// differs from test to test.
class SdkConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdkConsent::Reset();
        FirebaseConsentManager::ResetForNewRun();
        eng::PlatformSharedPrefs::Store().ResetToMemory();
    }
    void TearDown() override {
        // Callbacks registered by a test may refer to its local variables, which are gone by now,
        // so they must be dropped before consent is applied again.
        SdkConsent::Reset();
        FirebaseConsentManager::ResetForNewRun();
    }
    static bool Logged(const SdkRig& rig, LogLevel level, const std::string& text) {
        return rig.world.log.Has(level, kPrefix + text);
    }
    // The consent map of every SetConsent the SDK got.
    static std::vector<Json> ConsentCalls() {
        // The arguments are copied, so the result stays valid when the call record is cleared.
        std::vector<Json> out;
        for (const eng::SdkCall* c : SdkRig::Calls("app_analytics", "SetConsent"))
            out.push_back(c->args);
        return out;
    }
};

TEST_F(SdkConsentTest, PurposeConsentsGiveTheFourSignals) {
    // Character 1 of the string is purpose 1 and character 4 is purpose 4. "1010" gives true and
    // false, "0111" false and true. "1" is too short to hold purpose 4, which then counts as not
    // given.
    struct Case {
        const char* purposes;
        bool purpose1, purpose4;
    } cases[] = {{"1011", true, true}, {"1010", true, false}, {"0111", false, true}, {"1", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purposes);
        SdkRig rig;
        // SetUp runs once for the whole loop, so the bridge is reset again for each case.
        FirebaseConsentManager::ResetForNewRun();
        eng::PlatformSharedPrefs::SetString("IABTCF_PurposeConsents", c.purposes);
        FirebaseConsentManager::ApplyConsentFromUmp();
        const char* p1 = c.purpose1 ? "Granted" : "Denied";
        // Ad personalisation needs both purposes: with "0111" purpose 4 is given, but the signal
        // is still denied because purpose 1 is not. The other three signals follow purpose 1
        // alone.
        const char* p14 = c.purpose1 && c.purpose4 ? "Granted" : "Denied";
        ASSERT_EQ(ConsentCalls().size(), 1u);
        EXPECT_EQ(ConsentCalls()[0], (Json{{"AnalyticsStorage", p1},
                                           {"AdStorage", p1},
                                           {"AdUserData", p1},
                                           {"AdPersonalization", p14}}));
        EXPECT_TRUE(Logged(rig, LogLevel::Info,
                           std::string("[Firebase Consent Manager] IABTCF_PurposeConsents: ") + c.purposes +
                               ", purpose1=" + (c.purpose1 ? "True" : "False") +
                               ", purpose4=" + (c.purpose4 ? "True" : "False")));
    }
    SdkRig rig;
    // The loop leaves its last string, "1", in these preferences; it has to go before the empty
    // case can be tested.
    eng::PlatformSharedPrefs::Store().ResetToMemory();
    FirebaseConsentManager::ApplyConsentFromUmp();
    // An empty string means nothing is known, so no signal is sent, not even a denial.
    EXPECT_TRUE(ConsentCalls().empty());
    EXPECT_TRUE(
        Logged(rig, LogLevel::Info,
               "[Firebase Consent Manager] IABTCF_PurposeConsents is empty, skipping consent apply."));
}

TEST_F(SdkConsentTest, ARegistrationAfterASavedRevokeGetsFalseAtOnce) {
    SdkRig rig;
    // Stored after the rig is built, since its constructor empties the player preferences.
    eng::PlayerPrefs::SetInt("zrt_gdpr_state", 3);
    FirebaseConsentManager::RegisterSdkConsent();
    FirebaseConsentManager::RegisterSdkConsent(); // once only
    EXPECT_EQ(SdkConsent::Names(), std::vector<std::string>{"Firebase Analytics"});
    auto calls = SdkRig::Calls("app_analytics", "SetAnalyticsCollectionEnabled");
    // One call in all: the first registration applies the stored revoke at once and the second
    // does nothing.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->args, (Json{{"enabled", false}}));
    EXPECT_TRUE(Logged(rig, LogLevel::Info, "[SDK consent] Firebase Analytics: consent False applied."));

    // Signals collect data unless the known consent is false.
    FirebaseConsentManager::SetConsent(true);
    calls = SdkRig::Calls("app_analytics", "SetAnalyticsCollectionEnabled");
    // The stored revoke wins over the true passed to SetConsent, so collection stays off.
    EXPECT_EQ(calls.back()->args, (Json{{"enabled", false}}));
    eng::PlayerPrefs::DeleteKey("zrt_gdpr_state");
    FirebaseConsentManager::SetConsent(true);
    calls = SdkRig::Calls("app_analytics", "SetAnalyticsCollectionEnabled");
    EXPECT_EQ(calls.back()->args, (Json{{"enabled", true}})); // nothing answered yet: collection stays on
}

TEST_F(SdkConsentTest, TheRegistryKeepsOneEntryPerNameAndSurvivesAFailingOne) {
    SdkRig rig;
    std::vector<std::string> applied;
    auto record = [&](const std::string& name) {
        // The name is copied because the parameter ends when record returns; the list is taken by
        // reference so that all callbacks write to the same one.
        return [&applied, name](bool consent) {
            applied.push_back(name + (consent ? "+" : "-"));
            return true;
        };
    };
    SdkConsent::Register("A", record("A"));
    // The registry has to catch what a callback throws. Placed ahead of the others, this entry
    // shows that a failure does not keep them from getting the consent.
    SdkConsent::Register("Broken", [](bool) -> bool { throw std::runtime_error("no SDK"); });
    SdkConsent::Register("B", record("B"));
    SdkConsent::Register("A", record("A2"));
    // Registering a name again removes the old entry and adds the new one at the end, so A now
    // comes after B.
    EXPECT_EQ(SdkConsent::Names(), (std::vector<std::string>{"Broken", "B", "A"}));
    EXPECT_TRUE(applied.empty()); // nothing known yet
    // Apply also remembers the value: C, registered afterwards, is given True straight away.
    SdkConsent::Apply(true);
    EXPECT_EQ(applied, (std::vector<std::string>{"B+", "A2+"}));
    EXPECT_TRUE(Logged(rig, LogLevel::Error, "[SDK consent] Broken: failed to apply consent True: no SDK"));
    // Returning false means the SDK could not take the consent yet. It is logged as information,
    // unlike an exception, which is logged as an error.
    SdkConsent::Register("C", [](bool) { return false; });
    EXPECT_TRUE(Logged(rig, LogLevel::Info, "[SDK consent] C: consent True not applied yet."));
    // An empty callback is refused on registration, so it cannot fail later while consent is being
    // applied.
    EXPECT_THROW(SdkConsent::Register("D", nullptr), std::invalid_argument);
}

TEST_F(SdkConsentTest, SignalsWaitForTheSdkToStart) {
    // Starting for 2.5 s: queued, retried each second, applied once it answers.
    {
        // This rig lives in its own block, so that its destructor, which clears the shared call
        // record, has run before the second rig is built.
        SdkRig rig(R"({"app_analytics": {"startingFor": 2.5}})");
        FirebaseConsentManager::SetConsentSignals(true, true, false, false);
        // False reports that the switch was not set now; the value is kept for a retry.
        EXPECT_FALSE(FirebaseConsentManager::SetAnalyticsCollectionEnabled(false));
        EXPECT_TRUE(
            Logged(rig, LogLevel::Warning,
                   "[Firebase Consent Manager] Firebase not yet initialized. Will retry automatically."));
        EXPECT_TRUE(
            Logged(rig, LogLevel::Warning,
                   "[Firebase Consent Manager] Firebase not yet initialized. Will retry setting analytics "
                   "collection to False."));
        EXPECT_TRUE(ConsentCalls().empty());
        // The tries at about 1 s and 2 s still find the SDK starting. The one at about 3 s is the
        // first after 2.5 s, so the signals arrive between the checks at 2.2 s and 3.2 s.
        rig.world.StepSeconds(2.2f);
        EXPECT_TRUE(ConsentCalls().empty());
        rig.world.StepSeconds(1.0f);
        ASSERT_EQ(ConsentCalls().size(), 1u);
        EXPECT_EQ(ConsentCalls()[0], (Json{{"AnalyticsStorage", "Granted"},
                                           {"AdStorage", "Granted"},
                                           {"AdUserData", "Denied"},
                                           {"AdPersonalization", "Denied"}}));
        EXPECT_TRUE(Logged(rig, LogLevel::Info,
                           "[Firebase Consent Manager] Applying pending consent after Firebase init."));
        auto collection = SdkRig::Calls("app_analytics", "SetAnalyticsCollectionEnabled");
        // The queued collection switch has to reach the SDK as well; only its presence is checked,
        // not how many calls were made.
        ASSERT_FALSE(collection.empty());
        rig.world.StepSeconds(5.0f);
        EXPECT_EQ(ConsentCalls().size(), 1u); // nothing left to retry
    }
    // Still starting after 60 attempts: dropped.
    FirebaseConsentManager::ResetForNewRun();
    // 1000 s is far longer than the 60 tries at one a second, so the SDK never becomes ready in
    // this part.
    SdkRig rig(R"({"app_analytics": {"startingFor": 1000}})");
    FirebaseConsentManager::SetConsent(true);
    // Half a second before the last try nothing is given up yet; the next step, to 60.5 s, goes
    // past it.
    rig.world.StepSeconds(59.5f);
    EXPECT_FALSE(
        Logged(rig, LogLevel::Warning, "[Firebase Consent Manager] Gave up waiting for Firebase after 60s."));
    rig.world.StepSeconds(1.0f);
    EXPECT_TRUE(
        Logged(rig, LogLevel::Warning, "[Firebase Consent Manager] Gave up waiting for Firebase after 60s."));
    EXPECT_TRUE(ConsentCalls().empty());
    // Looking for the SDK is itself recorded, so a count that stays the same over three more
    // seconds shows that the retries have ended.
    size_t probes = SdkRig::Count("app_analytics", "GetInstance");
    rig.world.StepSeconds(3.0f);
    EXPECT_EQ(SdkRig::Count("app_analytics", "GetInstance"), probes); // no more tries
}

TEST_F(SdkConsentTest, WithoutTheSdkEverySignalIsALoggedNoOp) {
    SdkRig rig(R"({"app_analytics": {"present": false}})");
    FirebaseConsentManager::RegisterSdkConsent();
    // Without the SDK no entry is added, so the registry has nothing to call when consent changes.
    EXPECT_TRUE(SdkConsent::Names().empty());
    FirebaseConsentManager::SetConsent(true);
    FirebaseConsentManager::SetConsent(false);
    EXPECT_FALSE(FirebaseConsentManager::SetAnalyticsCollectionEnabled(true));
    int notFound = 0;
    for (const eng::LogEntry& e : rig.world.log.Entries())
        notFound += e.text == kPrefix + "[Firebase Consent Manager] Firebase not found!";
    // The four calls above must give this line exactly twice in total.
    EXPECT_EQ(notFound, 2);
    // With the call name left out, every call to this SDK matches, so not even a GetInstance may
    // be recorded.
    EXPECT_TRUE(SdkRig::Calls("app_analytics").empty());
}

} // namespace
