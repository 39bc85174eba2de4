// The consent flow end to end in a test world, one row per situation: the
// configuration and the region cached, the consent platform's answers set on
// its stand-in. Each row checks the library's log lines (in order), the keys
// written, the engine's consent, whether the SDK consent was applied at the
// end, the steps reported as finished and that the finished-callback ran once.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/platform/ConsentPlatformSdk.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentRig.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/UserConsentLocalization.h"
#include "game/consent/UserConsentSettings.h"
#include "game/consent/steps/BaseStep.h"

using consenttest::ConsentRig;
using eng::ConsentIntent;
using eng::PlayerPrefs;

namespace game {

// A configured step that fails as it runs.
class FailingStep : public BaseStep {
    ENG_TYPE(FailingStep)
public:
    // Reports ready whatever the context holds, so the flow goes on to run DoStep and meets the
    // exception.
    bool IsStepReadyToDo(UserConsentContext&) override { return true; }
    eng::Task<void> DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext&) override {
        throw std::runtime_error("the step failed");
        // Control never gets here, but the keyword makes DoStep a coroutine: the exception then
        // travels through the task's promise instead of leaving the plain call.
        co_return;
    }
};
ENG_REFLECT(FailingStep, BaseStep) {}

} // namespace game

namespace {

// What the test does with the GDPR window: None neither waits for one nor answers it, Accept
// confirms it, and Destroy removes its game object without an answer.
enum class Window { None, Accept, Destroy };

// A stored key after the flow: its value ("*": any), or absent.
struct Key {
    std::string key;
    // An empty optional demands that the key is missing, which differs from a stored empty text.
    // The "*" serves values such as an answer time, which changes from run to run.
    std::optional<std::string> value;
};

// One situation, with its inputs first and its expected results after them. The rows use
// designated initialisers, which must keep the order of these members, so moving a member means
// reordering the rows that set it. Members left out take their defaults, which describe a single
// online flow without a window that ends in granted consent.
struct Row {
    std::string name;
    std::string config;
    std::string behaviour = "{}";
    // Runs once the rig exists but before its manager is fetched, to store earlier answers or
    // alter the settings asset; left empty, nothing is prepared.
    std::function<void(ConsentRig&)> prepare = {};
    Window window = Window::None;
    bool online = true;
    bool gpp = false;
    // Frames run after the flow ends (answers that come late).
    float extraSeconds = 0;
    // Flows started in the same frame.
    int flows = 1;
    // Matched in order but with gaps allowed: other log lines may stand between two expected ones,
    // so a row can name just the lines that matter to it.
    std::vector<std::string> lines;
    std::vector<std::string> absent = {};
    std::vector<Key> keys = {};
    // One value is checked against both the ads and the analytics intent, so a row can't describe
    // a flow that ends with the two different.
    ConsentIntent engine = ConsentIntent::Granted;
    bool sdkApplied = true;
    // Compared as a whole list, so a missing, extra or reordered step fails the row. The CMP step
    // is reported as finished even when it skips its form.
    std::vector<std::string> steps{"GdprStep", "CmpStep"};
};

// Gives a key's value as text whichever type it was stored with, so that a Key can hold just
// strings: the integer 1 under zrt_gdpr_state compares as "1", while constpver comes back as the
// text it is.
std::string Stored(const std::string& key) {
    // A default that no expected text equals. With an empty default, a stored empty string would
    // look like a missing one and be read as an integer.
    const std::string none = "\x01";
    std::string text = PlayerPrefs::GetString(key, none);
    return text != none ? text : std::to_string(PlayerPrefs::GetInt(key));
}

// Writes to the platform's shared preferences, not to PlayerPrefs, because the consent signals are
// read from there. Each character is one purpose, counted from 1: in "1011" purposes 1, 3 and 4
// are granted and purpose 2 is not.
void StorePurposes(const char* purposes) {
    eng::PlatformSharedPrefs::SetString("IABTCF_PurposeConsents", purposes);
}

// Some rows differ only in timing. Both offline rows get the same update error with delay 0. With
// the GDPR window to answer, the error is logged before the CMP step starts, which then ends on
// the initialization error; without a window the CMP step looks first and ends on the timeout. A
// change to the order of waits in the flow can therefore swap the two messages.
const std::vector<Row>& Rows() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<Row> rows = {
        {.name = "first start in a GDPR country, window accepted",
         .config = consenttest::kGdprConfig,
         .window = Window::Accept,
         .lines =
             {"[SDK consent] Firebase Analytics integration registered.",
              "Using cached ZRT config, since it was downloaded today.",
              "Not fetching geoip, since last successful fetch was less than 1 day ago.",
              "Region is: de",
              "ZRT config: Terms & Privacy version 1, GDPR include [de], no GDPR window after revoke none, "
              "revoke all, CMP none, ATT none",
              "Save current version of ZRT: 7.0.0!",
              "Module decided, that CMP not required! Region is: de",
              "[Firebase Consent Manager] Consent signals applied: analytics=True adStorage=True "
              "adUserData=True adPersonalization=True",
              "[Firebase Consent Manager] Analytics collection enabled: True",
              "Gdpr step started: state None, accepted version 0, required version 1, decision ShowWindow",
              "GDPR window is shown! Wait for confirmation",
              "GDPR consent state: Granted, Terms & Privacy version: 1.",
              "Engine consent applied: ads granted, analytics granted.",
              "[SDK consent] Firebase Analytics: consent True applied.",
              "GDPR consent received!",
              "CMP step started.",
              "CMP step skipped because consent status: 1",
              "ZRT.Steps.AttStep is skipped!",
              "ZRT flow finished!",
              "Engine consent applied: ads granted, analytics granted.",
              "[SDK consent] Firebase Analytics: consent True applied."},
         .keys = {{"zrt_gdpr_state", "1"},
                  {"cons", "1"},
                  {"constpver", "1.0"},
                  {"consver", "7.0.0"},
                  {"conscmp", std::nullopt}}},
        {.name = "window destroyed unanswered",
         .config = consenttest::kGdprConfig,
         .window = Window::Destroy,
         .lines = {"GDPR window is shown! Wait for confirmation",
                   "GDPR window closed without acceptance (destroyed); consent not recorded.",
                   "GDPR window was closed without acceptance; consent not recorded.",
                   "CMP step skipped because consent status: 1", "ZRT flow finished!",
                   "Engine consent applied: ads denied, analytics denied."},
         .absent = {"GDPR consent received!"},
         .keys = {{"zrt_gdpr_state", std::nullopt}, {"cons", std::nullopt}},
         .engine = ConsentIntent::Denied,
         .sdkApplied = false},
        {.name = "the engine's consent module fails: logged, the SDKs still get the consent",
         .config = consenttest::kGdprConfig,
         .behaviour = R"({"engine_consent": {"throws": "consent module offline"}})",
         .window = Window::Accept,
         .lines = {"GDPR consent received!", "ZRT flow finished!",
                   "Failed to apply the engine consent: consent module offline",
                   "[SDK consent] Firebase Analytics: consent True applied."},
         .keys = {{"zrt_gdpr_state", "1"}},
         .engine = ConsentIntent::Unknown},
        {.name = "a CMP country, platform NotRequired, no answer in 30 days: forced Required, form shown",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0.1, "status": "NotRequired"}],
                          "shows": [{"delay": 1, "status": "Obtained", "purposes": "1011"}]}})",
         .lines =
             {"Gdpr step started: state None, accepted version 0, required version 1, decision AutoGrant",
              "GDPR window is off for this country, consent is granted without it.", "CMP step started.",
              "Force init CMP, since region is not EU&UK but require CMP in setup.",
              "Result from provider is NotRequired", "Try load and show consent form.",
              "Consent form loaded and shown. Consent status: is 3",
              "[Firebase Consent Manager] IABTCF_PurposeConsents: 1011, purpose1=True, purpose4=True",
              "CMP consent is done.", "ZRT flow finished!"},
         .absent = {"CMP step skipped because consent status: 2"},
         .keys = {{"zrt_gdpr_state", "2"}, {"conscmp", "*"}}},
        {.name = "form answered 10 days ago: Obtained, the form not shown again",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0.1, "status": "Obtained"}]}})",
         .prepare =
             [](ConsentRig&) {
                 // These values stand for a window accepted earlier: state 1 and cons 1 are what
                 // the first row leaves after Accept, and constpver 1.0 meets the required version
                 // 1, so the GDPR step skips its window.
                 PlayerPrefs::SetInt("zrt_gdpr_state", 1);
                 PlayerPrefs::SetInt("cons", 1);
                 PlayerPrefs::SetString("constpver", "1.0");
                 // Ten days lies inside the 30-day span named in the row above, so the earlier
                 // answer still counts and the form isn't loaded again.
                 PlayerPrefs::SetString("conscmp", consenttest::AnsweredDaysAgo(10));
                 // Purpose 1 is refused and purpose 4 granted. The expected signals are all False,
                 // so purpose 4 on its own must not switch one of them on.
                 StorePurposes("0111");
             },
         .lines = {"[SDK consent] Firebase Analytics integration registered.",
                   "[SDK consent] Firebase Analytics: consent True applied.",
                   "GDPR window is not needed, skip the step.", "CMP step started.",
                   "Force init CMP, since region is not EU&UK but require CMP in setup.",
                   "CMP was shown once, so we'll skip showing cmp!",
                   "[Firebase Consent Manager] IABTCF_PurposeConsents: 0111, purpose1=False, purpose4=True",
                   "[Firebase Consent Manager] Consent signals applied: analytics=False adStorage=False "
                   "adUserData=False adPersonalization=False",
                   "CMP step skipped because consent status: 3", "ZRT flow finished!"},
         .absent = {"Try load and show consent form."},
         .keys = {{"zrt_gdpr_state", "1"}, {"conscmp", "*"}}},
        {.name = "offline, no earlier answer, the update's error before the CMP step's first look",
         .config = consenttest::kGdprCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0, "error": "No connection"}]}})",
         .window = Window::Accept,
         .online = false,
         .lines = {"Error updating consent information: No connection", "GDPR consent received!",
                   "CMP step started.",
                   "CMP step waiting is set to 0, since there is no internet connection. We shouldn't wait.",
                   "CMP step skipped. Ump initialization error! See logs above.", "ZRT flow finished!"},
         .absent = {"CMP consent is done.", "CMP step skipped because of timeout. Probably poor internet "
                                            "connection."},
         .keys = {{"zrt_gdpr_state", "1"}, {"conscmp", std::nullopt}}},
        {.name = "offline, no earlier answer, the update's error after the CMP step's first look",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0, "error": "No connection"}]}})",
         .online = false,
         .lines = {"CMP step started.",
                   "CMP step waiting is set to 0, since there is no internet connection. We shouldn't wait.",
                   "Error updating consent information: No connection",
                   "CMP step skipped because of timeout. Probably poor internet connection.",
                   "ZRT flow finished!"},
         .absent = {"CMP step skipped. Ump initialization error! See logs above.", "CMP consent is done."},
         .keys = {{"zrt_gdpr_state", "2"}, {"conscmp", std::nullopt}}},
        {.name = "the platform never answers the update",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"none": true}]}})",
         .lines = {"CMP step started.", "Init step timed out waiting for Google UMP response.",
                   "CMP step skipped. Ump initialization error! See logs above.", "ZRT flow finished!"},
         .keys = {{"conscmp", std::nullopt}}},
        {.name = "a late update answer is ignored",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 2.5, "status": "Required"}]}})",
         .extraSeconds = 1,
         .lines = {"Init step timed out waiting for Google UMP response.",
                   "CMP step skipped. Ump initialization error! See logs above.", "ZRT flow finished!",
                   "Google UMP responded after timeout, ignoring."},
         .absent = {"CMP consent status received from provider: Required"},
         .keys = {{"conscmp", std::nullopt}}},
        {.name = "the form loads after cmpFormSeconds",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0.1, "status": "Required"}],
                          "loads": [{"delay": 4}]}})",
         .extraSeconds = 1.5,
         .lines = {"CMP consent status received from provider: Required", "Try load and show consent form.",
                   "CMP form load timed out.",
                   "[Firebase Consent Manager] IABTCF_PurposeConsents is empty, skipping consent apply.",
                   "CMP consent is done.", "ZRT flow finished!",
                   "Consent form Load callback fired after timeout, ignoring."},
         .keys = {{"conscmp", std::nullopt}}},
        {.name = "GPP mode in a CMP country",
         .config = consenttest::kCmpConfig,
         .gpp = true,
         .lines = {"GPP mode: skipping CMP initialization, denying Firebase consent signals for region de, "
                   "enabling analytics collection.",
                   "[Firebase Consent Manager] Consent signals applied: analytics=False adStorage=False "
                   "adUserData=False adPersonalization=False",
                   "[Firebase Consent Manager] Analytics collection enabled: True", "CMP step started.",
                   "GPP mode: CMP step skipped.", "ZRT flow finished!"},
         .absent = {"Try load and show consent form."},
         .keys = {{"zrt_gdpr_state", "2"}}},
        {.name = "a step that throws: later steps skipped, callback still called",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"none": true}]}})",
         .prepare =
             [](ConsentRig& rig) {
                 // The edit is made on the object that LoadResource hands out, so it has an effect
                 // only as long as the flow reads its steps from that same loaded asset and not
                 // from a fresh copy.
                 auto* settings =
                     rig.world.Assets().LoadResource<game::UserConsentSettings>("UserConsentSettings");
                 auto* failing = rig.world.Assets().Add("resources/ConsentSteps/FailingStep.json",
                                                        std::make_unique<game::FailingStep>());
                 // Position 1 puts the failing step right after GdprStep, so the row sees both
                 // sides of the failure: GdprStep is reported as finished, and the CMP step's
                 // first line must not appear. The list must already have an entry, or begin() + 1
                 // would point past its end.
                 settings->steps.insert(settings->steps.begin() + 1,
                                        static_cast<game::FailingStep*>(failing));
             },
         .lines = {"GDPR window is off for this country, consent is granted without it.",
                   "ZRT flow exception: the step failed",
                   "Engine consent applied: ads granted, analytics granted."},
         .absent = {"CMP step started.", "ZRT flow finished!"},
         .keys = {{"zrt_gdpr_state", "2"}},
         .steps = {"GdprStep"}},
        // Mended: the form wait ends once the form has closed, and never outlasts the cap.
        {.name = "the platform reports Required again after closing",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0.1, "status": "Required"}],
                          "shows": [{"delay": 1, "status": "Required"}]}})",
         .lines = {"Try load and show consent form.", "Consent form loaded and shown. Consent status: is 2",
                   "Consent form closed, but the platform still reports consent status 2; no answer time "
                   "recorded.",
                   "CMP consent is done.", "ZRT flow finished!"},
         .keys = {{"conscmp", std::nullopt}}},
        {.name = "the form never answers",
         .config = consenttest::kCmpConfig,
         .behaviour = R"({"consent_platform": {"updates": [{"delay": 0.1, "status": "Required"}],
                          "shows": [{"none": true}]}})",
         .lines = {"Try load and show consent form.", "CMP form got no answer in 300 s; going on without it.",
                   "CMP consent is done.", "ZRT flow finished!"},
         .keys = {{"conscmp", std::nullopt}}},
        // Mended: one flow at a time; the refused one's callback comes with the running one's end.
        {.name = "a second flow while one runs",
         .config = consenttest::kGdprConfig,
         .window = Window::Accept,
         .flows = 2,
         .lines = {"A consent flow is already running: this one is refused and ends with it.",
                   "GDPR consent received!", "ZRT flow finished!"}},
        // Mended: the window's set-up is checked before the window exists, so a failing one leaves none
        // behind.
        {.name = "a GDPR window template without its controller",
         .config = consenttest::kGdprConfig,
         .prepare =
             [](ConsentRig& rig) {
                 // Replaces the template with the prefab of another window, whose root has no
                 // GDPRWindowController. The flow then fails within its first step, before
                 // anything is recorded, hence the empty steps list and the denied engine consent.
                 rig.world.Assets()
                     .LoadResource<game::UserConsentSettings>("UserConsentSettings")
                     ->popupPrefab =
                     rig.world.Assets().Load<eng::Prefab>("resources/PrivacySettingsWindow.json");
             },
         .lines =
             {"ZRT flow exception: the GDPR window template (popupPrefab of the consent settings) has no "
              "GDPRWindowController on its root",
              "Engine consent applied: ads denied, analytics denied."},
         .absent = {"GDPR window is shown! Wait for confirmation", "ZRT flow finished!"},
         .engine = ConsentIntent::Denied,
         .sdkApplied = false,
         .steps = {}},
    };
    return rows;
}

class ConsentFlow : public ::testing::TestWithParam<Row> {};

// Plays one row: prepare the rig, start the flow or flows, answer the window if the row expects
// one, step until each finished-callback has run, and only then compare logs, keys and consent.
// The ASSERT checks stop the test where going on would make no sense, while the EXPECT checks let
// one run report every mismatch of a row.
TEST_P(ConsentFlow, RunsToItsEnd) {
    const Row& row = GetParam();
    ConsentRig rig(row.behaviour, row.config);
    if (row.prepare) row.prepare(rig);
    // Set before the flow starts, because the CMP step decides from the connection how long it
    // waits.
    if (!row.online)
        eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    game::UserConsentManager& manager = rig.Manager();
    std::vector<std::string> steps;
    // Registered before StartFlow, so that a step finishing right at the start is recorded too.
    manager.ZrtStepFinishedCallback = [&](const std::string& name) { steps.push_back(name); };
    // Collects the index of each flow as its callback runs, so a callback that comes twice or out
    // of turn shows up against expectedOrder.
    std::vector<int> finished;
    // The game starts the flow in a running world: its first waits count a frame's duration.
    rig.world.StepFrames(1);
    // A refused flow asks for the other mode: the running flow's stays.
    for (int i = 0; i < row.flows; ++i)
        manager.StartFlow([&finished, i] { finished.push_back(i); }, i == 0 ? row.gpp : !row.gpp);
    // With two flows the second one has just asked for the opposite mode; finding the first one's
    // mode here shows that a refused start leaves the running context alone.
    EXPECT_EQ(manager.Context().IsGpp, row.gpp);

    if (row.window != Window::None) {
        // The window appears only after some of the flow's waits, so the test steps until it
        // exists; if it never does, the log dump goes into the failure message.
        ASSERT_TRUE(rig.StepUntil([] {
            return eng::FindObjectOfType<game::GDPRWindowController>() != nullptr;
        })) << rig.Dump();
        rig.world.StepSeconds(0.5f);
        // Looked up again after the half second instead of being kept from the search above, which
        // also proves that an unanswered window stays open.
        game::GDPRWindowController* window = eng::FindObjectOfType<game::GDPRWindowController>();
        ASSERT_NE(window, nullptr);
        if (row.window == Window::Accept)
            window->Accept();
        else
            eng::Destroy(window->GetGameObject());
    }
    // The limit of 400 has to exceed the longest wait a row goes through, the 300 s after which
    // the flow gives up on a form that never answers. The count must match exactly, so a refused
    // flow whose callback is lost fails here.
    ASSERT_TRUE(rig.StepUntil([&] { return int(finished.size()) == row.flows; }, 400.0f)) << rig.Dump();
    // Gives late answers time to arrive before the log is read. An update answered after 2.5 s
    // comes when the flow has already timed out, and its "responded after timeout, ignoring" line
    // appears only during this extra second.
    rig.world.StepSeconds(row.extraSeconds);

    std::vector<int> expectedOrder;
    for (int i = 0; i < row.flows; ++i)
        expectedOrder.push_back(i);
    // Compared after the extra time, so a late platform answer that called a finished-callback
    // again would be caught. For two flows the order must be 0, 1: the running flow's callback
    // comes before that of the refused one.
    EXPECT_EQ(finished, expectedOrder);
    std::vector<std::string> lines = rig.ConsentLines();
    size_t at = 0;
    for (const std::string& expected : row.lines) {
        // The search goes on from the last match and never turns back, which is what enforces the
        // order. The same text can be expected twice, as the engine consent line is in the first
        // row, and each time needs a line of its own.
        while (at < lines.size() && lines[at] != expected)
            ++at;
        EXPECT_LT(at, lines.size()) << "missing, or out of order: " << expected << "\n" << rig.Dump();
        // Steps past the match so that it can't serve again. After a missing line the position is
        // already beyond the end, so the expected lines after it fail too; the first message is
        // the one to read.
        ++at;
    }
    for (const std::string& line : row.absent)
        EXPECT_FALSE(rig.Logged(line)) << line;
    for (const Key& key : row.keys) {
        // The empty optional has to be tested first, since the branches after it dereference the
        // value.
        if (!key.value)
            EXPECT_FALSE(PlayerPrefs::HasKey(key.key)) << key.key;
        else if (*key.value == "*")
            EXPECT_TRUE(PlayerPrefs::HasKey(key.key)) << key.key;
        else
            EXPECT_EQ(Stored(key.key), *key.value) << key.key;
    }
    // Read from the engine's module itself and not from the log, so the row where that module
    // throws can expect Unknown although the flow finished.
    eng::EngineConsentState engine = eng::EngineConsentModule::Get().GetConsentState();
    EXPECT_EQ(engine.adsIntent, row.engine);
    EXPECT_EQ(engine.analyticsIntent, row.engine);
    // The SDK consent of the flow's end follows its engine consent line.
    size_t last = 0;
    // Takes the last such line because the consent can be applied more than once: the first row
    // logs it after the GDPR step and again at the end. If no line matches, last stays 0 and the
    // whole log is searched, as in the row where the engine's module fails.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with("Engine consent applied:")) last = i;
    bool applied = false;
    // Starting at that line keeps earlier SDK lines out of the result. The colon and "consent" in
    // the prefix matter too, since the line about the registered integration begins almost the
    // same.
    for (size_t i = last; i < lines.size(); ++i)
        applied = applied || lines[i].starts_with("[SDK consent] Firebase Analytics: consent ");
    EXPECT_EQ(applied, row.sdkApplied);
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(eng::FindObjectOfType<game::GDPRWindowController>(), nullptr);
}

// Turns a row's name into a test name, where GoogleTest accepts only letters, digits and
// underscores: "offline, no" becomes "offline__no". Names must also be unique, so two rows may not
// differ in punctuation alone.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for text outside ASCII.
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Makes a separate test of each row, so a single situation can be run by its name, and a new row
// needs no further registration.
INSTANTIATE_TEST_SUITE_P(Scenarios, ConsentFlow, ::testing::ValuesIn(Rows()), RowName);

} // namespace
