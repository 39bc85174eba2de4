// The consent manager outside the start-up flow: its settings and their step
// list, the GDPR and privacy settings windows it opens, granting and revoking,
// the settings CMP and the tracking question.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetChecker.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/TrackingAuthorization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/consent/ConsentRig.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/PrivacySettingsWindowController.h"
#include "game/consent/UserConsentSettings.h"
#include "game/consent/steps/AttStep.h"
#include "game/consent/steps/CmpStep.h"
#include "game/consent/steps/GdprStep.h"
#include "game/consent/steps/InitStep.h"
#include "game/consent/steps/PrewarmedAttStep.h"
#include "game/consent/steps/SettingsCMPMainThreadCallbackDispatcher.h"

using consenttest::ConsentRig;
using eng::LogLevel;
using eng::PlayerPrefs;
using game::UserConsentManager;
using game::UserConsentSettings;

namespace {

// Log lines and exception texts of the manager are compared as whole strings, so the expected text
// has to carry this tag, including its trailing space.
const std::string kPrefix = "[Orvel User Consent Manager] ";

TEST(ConsentSettings, TheStepListMustHoldGdprThenCmpThenAtt) {
    game::GdprStep gdpr;
    game::CmpStep cmp;
    game::AttStep att;
    game::PrewarmedAttStep prewarmed;
    game::InitStep init;
    // Each row pairs a step list with the single complaint it must raise. A list with several
    // faults reports one by precedence: the empty list lacks all three steps, yet only the GDPR
    // complaint is expected.
    struct Case {
        std::vector<game::BaseStep*> steps;
        const char* problem; // without the prefix; empty when the list is sound
    } cases[] = {
        {{}, "GDPR step is required!"},
        {{&cmp, &att}, "GDPR step is required!"},
        // A CMP step before the GDPR step shows as the GDPR step not being first.
        {{&cmp, &gdpr, &att}, "GDPR step should be first!"},
        {{&gdpr, &att}, "CMP step is required!"},
        {{&gdpr, &cmp}, "ATT step is required for IOS 14.5+!"},
        {{&gdpr, &att, &cmp}, "ATT step should be after CMP step!"},
        {{&gdpr, &cmp, &prewarmed}, ""},
        {{&gdpr, &init, &cmp, &att}, ""},
    };
    // Both entry points get the same list: CheckSteps, which throws at run time, and CheckData,
    // which returns the problem as an issue. They must agree word for word.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        UserConsentSettings settings;
        for (game::BaseStep* step : c.steps)
            settings.steps.emplace_back(step);
        std::vector<eng::DataIssue> issues = settings.CheckData(eng::AssetDatabase{});
        // A sound list may still produce issues about other fields, because these settings are
        // otherwise left at their defaults. So the loop rules out the field "steps" instead of
        // demanding an empty result. The last two rows show that a prewarmed step counts as the
        // ATT step and that an extra step may stand between GDPR and CMP.
        if (*c.problem == '\0') {
            EXPECT_NO_THROW(settings.CheckSteps());
            for (const eng::DataIssue& issue : issues)
                EXPECT_NE(issue.field, "steps");
            continue;
        }
        try {
            settings.CheckSteps();
            ADD_FAILURE() << "no throw";
        } catch (const std::runtime_error& e) {
            // The right side is a std::string, so the text is compared and not the pointer that
            // what() returns.
            EXPECT_EQ(e.what(), kPrefix + c.problem);
        }
        // Stops the test here if nothing was reported, since issues[0] on an empty vector would be
        // undefined. The step problem must also be the first issue, not merely one of them.
        ASSERT_FALSE(issues.empty());
        EXPECT_EQ(issues[0].field, "steps");
        EXPECT_EQ(issues[0].message, kPrefix + c.problem);
    }
}

// The same message is expected from two places: the asset check, which collects it next to other
// errors, and Instance(), which throws it.
TEST(ConsentSettings, AMissingSettingsAssetIsReportedAndStopsTheManager) {
    consenttest::ForgetEarlierRuns();
    const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "consent_no_assets";
    // Creates both levels and accepts a directory left by an earlier run. There is a scenes folder
    // but no resources folder, so the settings asset can't be found.
    std::filesystem::create_directories(empty / "scenes");
    eng::test::TestWorld world;
    eng::AssetChecker::Report report = eng::AssetChecker::Run(world, empty.string());
    // The bare folder may cause further errors, so the loop looks for one exact line anywhere in
    // the report and does not count the entries.
    bool reported = false;
    for (const eng::LoadError& e : report.errors)
        reported = reported || e.Text() == "resources/UserConsentSettings.json: " + kPrefix +
                                               "Can't find User Consent Settings under Resources folder!";
    EXPECT_TRUE(reported) << report.Summary();
    try {
        UserConsentManager::Instance();
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), kPrefix + "Can't find User Consent Settings under Resources folder!");
    }
    // The manager is process-wide, so the failed attempt is cleared away before the next test asks
    // for an instance.
    UserConsentManager::ResetForNewRun();
}

// Google Test builds a new fixture for each test, so each one starts with its own rig, world and
// scripted platform answers.
class ConsentManager : public ::testing::Test {
protected:
    UserConsentManager& M() { return rig.Manager(); }
    bool Logged(const std::string& text) { return rig.Logged(text); }
    template <class T>
    static T* Find() {
        return eng::FindObjectOfType<T>();
    }

    // Scripts the consent platform with one load that takes 0.5 and one privacy form that takes 1.
    // The delays keep a settings CMP pending across frames, which the test for overlapping calls
    // depends on.
    ConsentRig rig{R"({"consent_platform": {"privacyOptions": "Required", "loads": [{"delay": 0.5}],
                                           "privacyForms": [{"delay": 1}]}})"};
};

TEST_F(ConsentManager, ThePrivacySettingsWindowOpensAloneAndClosesOnce) {
    // Not over the GDPR window.
    eng::Task<void> gdpr = M().ShowGdprWindow(false, "");
    // A refused request returns a task that is already complete, so a caller that awaits it goes
    // on at once instead of waiting for a window that won't appear.
    eng::Task<void> refused = M().ShowPrivacySettings("");
    EXPECT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged(
        "Privacy settings: the GDPR window is shown, the privacy settings window is not opened over it."));
    EXPECT_EQ(Find<game::PrivacySettingsWindowController>(), nullptr);
    Find<game::GDPRWindowController>()->Accept();
    // Accepting does not finish the task inside the call; frames have to run first. The assert
    // then makes sure the GDPR window no longer blocks the privacy settings window opened next.
    rig.world.StepFrames(2);
    ASSERT_TRUE(gdpr.IsCompletedSuccessfully());

    // Its switch grants and revokes through the manager; a consent change moves it.
    eng::Task<void> shown = M().ShowPrivacySettings("");
    ASSERT_TRUE(M().IsPrivacySettingsShown());
    EXPECT_TRUE(Logged("Privacy settings window is shown."));
    // Asking again while the window is open gives a completed task and leaves the first one
    // pending: `shown` completes only after the close below.
    EXPECT_TRUE(M().ShowPrivacySettings("").IsCompletedSuccessfully());
    EXPECT_TRUE(Logged("Privacy settings window is already shown."));
    auto* window = Find<game::PrivacySettingsWindowController>();
    ASSERT_NE(window, nullptr);
    // Switching off revokes through the manager, and the grant two lines down has to move the
    // switch back. Together they check both directions of the link between window and stored
    // consent.
    window->_dataCollectionToggle->SetIsOn(false);
    EXPECT_TRUE(M().IsGdprConsentRevoked());
    M().GrantGdprConsent();
    EXPECT_TRUE(window->_dataCollectionToggle->IsOn());

    int closes = 0;
    rig.world.StepFrames(1);
    EXPECT_TRUE(M().ClosePrivacySettings());
    // The second close comes before another frame is stepped, while the window object can still be
    // reached through this pointer. It must do no harm, and the task must still complete normally.
    window->Close();
    rig.world.StepFrames(2);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_FALSE(M().IsPrivacySettingsShown());
    // With the window gone there is nothing to close, and the return value says so.
    EXPECT_FALSE(M().ClosePrivacySettings());
    EXPECT_EQ(Find<game::PrivacySettingsWindowController>(), nullptr);
    (void)closes;
}

TEST_F(ConsentManager, CloseGdprWindowClosesOnlyAWindowOpenedFromTheSettings) {
    // The result is false both when no window exists and when the open one may not be closed; the
    // log line tells the two cases apart.
    EXPECT_FALSE(M().CloseGdprWindow());
    EXPECT_TRUE(Logged("GDPR window controller not initialized!"));

    // The first argument says whether the window was opened from the settings. With false the
    // player must answer, so there is no close button and CloseGdprWindow refuses.
    eng::Task<void> startUp = M().ShowGdprWindow(false, "");
    EXPECT_FALSE(M().CloseGdprWindow());
    EXPECT_TRUE(Logged("Active GDPR window was not opened from settings!"));
    EXPECT_FALSE(Find<game::GDPRWindowController>()->IsCloseButtonShown());
    // Destroying the object stands for a window that vanishes without an answer. Its task must
    // still complete, or whoever awaits it would hang, and the result must count as not accepted.
    eng::Destroy(Find<game::GDPRWindowController>()->GetGameObject());
    rig.world.StepFrames(2);
    EXPECT_TRUE(startUp.IsCompletedSuccessfully());
    EXPECT_FALSE(M().LastGdprWindowAccepted);

    // From the settings with a revoked consent: closable, closed without consent.
    PlayerPrefs::SetInt("zrt_gdpr_state", 3);
    // The start-up window above has written its own lines. Without clearing them, the two checks
    // below that a line is absent would also search that older output.
    rig.world.log.Clear();
    eng::Task<void> fromSettings = M().ShowGdprWindow(true, "");
    EXPECT_FALSE(Logged("GDPR window is shown! Wait for confirmation"));
    EXPECT_TRUE(Find<game::GDPRWindowController>()->IsCloseButtonShown());
    // Closing from the settings is an ordinary way out: the task completes, the revoked state
    // stays as it was, and the line about a window destroyed without acceptance is not logged.
    EXPECT_TRUE(M().CloseGdprWindow());
    rig.world.StepFrames(2);
    EXPECT_TRUE(fromSettings.IsCompletedSuccessfully());
    EXPECT_FALSE(M().LastGdprWindowAccepted);
    EXPECT_TRUE(M().IsGdprConsentRevoked());
    EXPECT_FALSE(Logged("GDPR window closed without acceptance (destroyed); consent not recorded."));
    EXPECT_EQ(Find<game::GDPRWindowController>(), nullptr);
    EXPECT_FALSE(M().CloseGdprWindow());
}

TEST_F(ConsentManager, GrantAndRevokeFollowTheRulesAndEverySubscriberHearsTheChange) {
    // The cache has to be filled before LoadConfigAndRegion. No frame is stepped in this test, so
    // the configuration and the country "fr" must be available from the cache.
    ConsentRig::Cache(consenttest::kCmpConfig, "fr"); // revoking only in Germany
    std::vector<bool> heard;
    // The failing listener is registered ahead of the recording one on purpose: `heard` fills only
    // if the manager catches the exception and goes on to the next subscriber.
    M().SubscribeGdprConsentChanged([](bool) { throw std::runtime_error("listener broke"); });
    M().SubscribeGdprConsentChanged([&](bool consent) { heard.push_back(consent); });
    eng::Task<void> load = M().LoadConfigAndRegion();

    PlayerPrefs::SetInt("zrt_gdpr_state", 2); // AutoGranted
    PlayerPrefs::SetString("constpver", "1.0");
    // The stored acceptance is for terms 1.0 while the configuration now asks for 2. Granting an
    // already granted consent must return early and not raise the stored version, which the check
    // for "1.0" proves.
    M().Context().Config().termsPrivacyVersion = 2;
    M().GrantGdprConsent();
    EXPECT_TRUE(Logged("GDPR consent is already granted."));
    EXPECT_EQ(PlayerPrefs::GetString("constpver"), "1.0");

    M().RevokeGdprConsent();
    EXPECT_TRUE(rig.LoggedAt(LogLevel::Warning,
                             "GDPR consent can't be revoked in this country (fr): it isn't in "
                             "gdprRevoke of the remote config."));
    // The refused revoke leaves the stored state untouched; it is still the 2 written above.
    EXPECT_EQ(PlayerPrefs::GetInt("zrt_gdpr_state"), 2);
    M().Context().CountryCode = "";
    M().RevokeGdprConsent(); // a blank country may revoke
    EXPECT_TRUE(Logged("GDPR consent revoked."));
    // Repeating a revoke logs a line but changes nothing, so subscribers are not told again.
    M().RevokeGdprConsent();
    EXPECT_TRUE(Logged("GDPR consent is already revoked."));
    M().GrantGdprConsent();
    EXPECT_TRUE(Logged("GDPR consent granted."));
    // A real grant records the terms version in force: the configured 2 is stored as "2.0".
    EXPECT_EQ(PlayerPrefs::GetString("constpver"), "2.0");
    // Five calls were made, but two changed the consent: the revoke with a blank country gives
    // false and the last grant gives true. The calls that found nothing to change and the refused
    // one add no entry.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(rig.LoggedAt(LogLevel::Error, "GdprConsentChanged subscriber failed: listener broke"));
    EXPECT_EQ(eng::EngineConsentModule::Get().GetConsentState().adsIntent, eng::ConsentIntent::Granted);

    // Goes further than a revoke: besides denying consent to the engine it resets the consent
    // platform, exactly once. The country rule does not matter here because the code is still
    // blank.
    M().RemoveConsent();
    EXPECT_TRUE(M().IsGdprConsentRevoked());
    EXPECT_EQ(eng::EngineConsentModule::Get().GetConsentState().analyticsIntent, eng::ConsentIntent::Denied);
    EXPECT_EQ(ConsentRig::Count("consent_platform", "Reset"), 1u);
}

TEST_F(ConsentManager, OneSettingsCmpAtATime) {
    // The first call is still loading when the second arrives, so the second is turned away with a
    // completed task instead of queueing.
    eng::Task<void> first = M().ShowCmpFromSettings();
    eng::Task<void> second = M().ShowCmpFromSettings();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged("Another instance of CMP settings is showing, or preparing to show!"));
    EXPECT_FALSE(first.IsCompleted());
    // Load and form take 0.5 + 1 = 1.5 in the script, well within the 5.0 allowed here.
    ASSERT_TRUE(rig.StepUntil([&] { return first.IsCompleted(); }, 5.0f));
    EXPECT_TRUE(Logged("Settigns cmp is finished"));
    EXPECT_TRUE(PlayerPrefs::HasKey("conscmp"));
    EXPECT_EQ(ConsentRig::Count("consent_platform", "ShowPrivacyOptionsForm"), 1u);
    // It does not hand the purposes to the app analytics SDK again.
    EXPECT_EQ(ConsentRig::Count("app_analytics", "SetConsent"), 0u);
    // Once the platform failed in this run, the answer time is no longer recorded.
    PlayerPrefs::DeleteKey("conscmp");
    M().Context().CmpInitializationError = true;
    eng::Task<void> third = M().ShowCmpFromSettings();
    ASSERT_TRUE(rig.StepUntil([&] { return third.IsCompleted(); }, 5.0f));
    EXPECT_FALSE(PlayerPrefs::HasKey("conscmp"));
}

TEST(ConsentAtt, ShowAttPerStatus) {
    // `lines` need not be the whole log or in order; each must merely appear. The two Denied rows
    // differ only in the earlier answer, which decides between skipping the step and opening the
    // application settings.
    struct Case {
        const char* status;
        bool answeredBefore;
        std::vector<std::string> lines;
        bool opensSettings, recordsAnswer;
    } cases[] = {
        {"Authorised",
         false,
         {"ATT Step: get att status...", "ATT Step: status received: Authorised", "ATT Step: skip step!",
          "ATT Step: prewarm window skipped, since ATT is provided.", "Prewarm returned false"},
         false,
         false},
        {"Restricted",
         false,
         {"ATT Step: status received: Restricted", "Prewarm returned false"},
         false,
         false},
        {"Denied",
         false,
         {"ATT Step: skip step!", "ATT Step: prewarm window skipped, since ATT is forbidden on system level.",
          "Prewarm returned false"},
         false,
         false},
        {"Denied", true, {"Fake prewarm", "ATT Step: open application settings"}, true, false},
        {"NotDetermined", false, {"Fake prewarm", "ATT dialog is ignored on Android"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.answeredBefore ? ", answered before" : ""));
        // Joins the pieces into one JSON object, for example {"tracking_authorization": {"status":
        // "Denied"}}. A new rig per row keeps call counts and stored keys from leaking into the
        // next.
        ConsentRig rig(std::string(R"({"tracking_authorization": {"status": ")") + c.status + "\"}}");
        // Has to be stored before ShowAtt, which behaves differently once the question was
        // answered earlier.
        if (c.answeredBefore) PlayerPrefs::SetInt("consatt", 1);
        eng::Task<void> att = rig.Manager().ShowAtt();
        rig.world.StepFrames(1);
        ASSERT_TRUE(att.IsCompletedSuccessfully());
        for (const std::string& line : c.lines)
            EXPECT_TRUE(rig.Logged(line)) << line << "\n" << rig.Dump();
        EXPECT_EQ(ConsentRig::Count("tracking_authorization", "OpenSettings"), c.opensSettings ? 1u : 0u);
        // In the row answered before, the key is there because the test wrote it; only the
        // NotDetermined row gets it from ShowAtt.
        EXPECT_EQ(PlayerPrefs::HasKey("consatt"), c.recordsAnswer || c.answeredBefore);
        std::optional<game::ATTManagerAuthorizationStatus> checked;
        // The callback must run inside the call: no frame is stepped before `checked` is read. Any
        // status will do, as the point is that an answer arrives.
        rig.Manager().CheckATTStatus([&](game::ATTManagerAuthorizationStatus s) { checked = s; });
        EXPECT_TRUE(checked.has_value());
    }
}

} // namespace

namespace {

TEST(ConsentDispatcher, HandsTheResultOverLateInTheFrameThenGoes) {
    eng::test::TestWorld world;
    eng::GameObject* object = eng::GameObject::Create("Dispatcher");
    auto* dispatcher = object->AddComponent<game::SettingsCMPMainThreadCallbackDispatcher>();
    std::vector<bool> results;
    dispatcher->SetCallback([&](bool result) { results.push_back(result); });
    // Frames alone must not trigger the callback; it waits for SetReadyToCallback.
    world.StepFrames(2);
    EXPECT_TRUE(results.empty()); // nothing before a result is set
    EXPECT_TRUE(dispatcher->SetReadyToCallback(true));
    EXPECT_TRUE(results.empty()); // not inside the call
    world.StepFrames(2);
    // Two frames passed but one result arrived, so the callback fires once. The component then
    // removes itself, which the search below confirms.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(eng::FindObjectOfType<game::SettingsCMPMainThreadCallbackDispatcher>(), nullptr);
}

} // namespace
