// The consent bridge over the real consent manager: it follows consent changes
// once however often it subscribes, carries each change to the three SDKs in
// order, switches only data sending when the flow ends, and answers false when
// the consent library cannot be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../consent/ConsentRig.h"
#include "engine/platform/ProductAnalyticsSdk.h"
#include "game/integrations/ConsentState.h"

namespace {

using consenttest::ConsentRig;
using game::ConsentState;

// The calls made to the three SDKs the bridge switches, in order, as "sdk.Call(arg)".
std::vector<std::string> BridgeCalls() {
    std::vector<std::string> calls;
    for (const eng::SdkCall& c : eng::SdkEventLog::Calls()) {
        std::string arg;
        if (c.call == "SetHasUserConsent")
            arg = c.args["consent"].dump();
        else if (c.call == "StopSdk")
            arg = c.args["stop"].dump();
        else if (c.call == "SetDataSendingEnabled")
            arg = c.args["enabled"].dump();
        else if (c.call != "StartSdk")
            continue;
        calls.push_back(c.sdk + "." + c.call + "(" + arg + ")");
    }
    return calls;
}

class ConsentBridge : public ::testing::Test {
protected:
    ConsentBridge() { ConsentState::ResetForTests(); }
    ~ConsentBridge() override { ConsentState::ResetForTests(); }
    ConsentRig rig;
};

TEST_F(ConsentBridge, ChangesReachTheSdksInOrderAndASecondSubscribeRegistersNothing) {
    ConsentState::Subscribe();
    ConsentState::Subscribe();
    rig.Manager().GrantGdprConsent();
    EXPECT_EQ(BridgeCalls(), (std::vector<std::string>{"mediation.SetHasUserConsent(true)",
                                                       "attribution.StopSdk(false)", "attribution.StartSdk()",
                                                       "product_analytics.SetDataSendingEnabled(true)"}));
    int changes = 0;
    for (const eng::LogEntry& e : rig.world.log.Entries())
        changes += e.text == "[Consent] changed: True";
    EXPECT_EQ(changes, 1);

    // A revoke stops the attribution SDK without starting it again.
    eng::SdkEventLog::Clear();
    rig.Manager().RevokeGdprConsent();
    EXPECT_EQ(BridgeCalls(),
              (std::vector<std::string>{"mediation.SetHasUserConsent(false)", "attribution.StopSdk(true)",
                                        "product_analytics.SetDataSendingEnabled(false)"}));
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, "[Consent] changed: False"));

    // After a reset (a new run) the bridge registers again, on the manager of that run.
    ConsentState::ResetForTests();
    game::UserConsentManager::ResetForNewRun();
    eng::SdkEventLog::Clear();
    ConsentState::Subscribe();
    rig.Manager().GrantGdprConsent();
    EXPECT_EQ(BridgeCalls().size(), 4u);
}

TEST_F(ConsentBridge, TheEndOfTheFlowSwitchesOnlyDataSendingToTheStoredConsent) {
    struct Case {
        int state; // stored GDPR state; 0: never answered
        bool sending;
        const char* line;
    } cases[] = {
        {0, false, "[Consent] flow finished, consent=False, revoked=False"},
        {1, true, "[Consent] flow finished, consent=True, revoked=False"},
        {2, true, "[Consent] flow finished, consent=True, revoked=False"},
        {3, false, "[Consent] flow finished, consent=False, revoked=True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ConsentState::ResetForTests();
        if (c.state) eng::PlayerPrefs::SetInt("zrt_gdpr_state", c.state);
        eng::SdkEventLog::Clear();
        ConsentState::Subscribe();
        ConsentState::SetFlowFinished();
        EXPECT_TRUE(ConsentState::IsFlowFinished());
        // Nothing changed during the flow, yet a flow ending without consent turns data sending off.
        EXPECT_EQ(BridgeCalls(),
                  (std::vector<std::string>{std::string("product_analytics.SetDataSendingEnabled(") +
                                            (c.sending ? "true" : "false") + ")"}));
        EXPECT_EQ(eng::ProductAnalyticsSdk::Get().DataSendingEnabled(), c.sending);
        EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, c.line));
    }
}

TEST_F(ConsentBridge, AnUnreadableConsentLibraryIsNotARevokedConsent) {
    // No consent settings where the manager looks for them: it cannot be created.
    rig.world.Assets().SetRoot(::testing::TempDir() + "/no-consent-assets");
    EXPECT_FALSE(ConsentState::IsRevokedSaved());
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Warning,
                                  "[Consent] can't read ZRT state: [Orvel User Consent Manager] Can't find "
                                  "User Consent Settings under Resources folder!"));
}

} // namespace
