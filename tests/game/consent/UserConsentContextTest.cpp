/*
 * Checks how consent answers are kept in the player preferences and read back. Each test starts
 * from an empty store, writes keys as an earlier run would have left them or calls the setters,
 * then looks at the getters, the raw keys, the log and whether changes are still unsaved. Reading
 * can write as well: an older set of keys is migrated on first read, and an unreadable time is
 * removed. The setters write and save before they raise the change event, so handlers can rely on
 * the stored state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/UserConsentContext.h"

using eng::LogLevel;
using eng::PlayerPrefs;
using game::GdprConsentState;
using game::UserConsentContext;
using game::VersionNumber;
using namespace std::chrono_literals;

namespace {

// A stored preference as a test sets it up: absent, an integer or a text.
using Pref = std::variant<std::monostate, int, const char*>;

// Writes nothing for the empty alternative, so the key stays absent, which the code under test
// treats differently from a stored 0 or an empty text.
void Put(std::string_view key, const Pref& value) {
    if (auto* i = std::get_if<int>(&value))
        PlayerPrefs::SetInt(key, *i);
    else if (auto* s = std::get_if<const char*>(&value))
        PlayerPrefs::SetString(key, *s);
}

const std::string kPrefix = "[Orvel User Consent Manager] ";

class ConsentContext : public ::testing::Test {
protected:
    // The store is shared by the whole process, so it is emptied before and after each test.
    void SetUp() override { PlayerPrefs::Store().ResetToMemory(); }
    void TearDown() override { PlayerPrefs::Store().ResetToMemory(); }

    // The clock reads the fixture's now on each call, so a test moves time by assigning that field
    // after the context is built. The context must not outlive the fixture.
    UserConsentContext MakeContext() {
        return UserConsentContext(VersionNumber(7, 0, 0), [this] { return now; });
    }
    bool Logged(const std::string& text) const { return log.Has(LogLevel::Info, kPrefix + text); }

    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 18} + 10h + 23min + 10s;
    eng::LogCapture log;
};

} // namespace

TEST_F(ConsentContext, MigratesThePreviousVersionsKeys) {
    struct Row {
        Pref state, cons, termsVersion;
        GdprConsentState expected;
        Pref storedAfter; // "zrt_gdpr_state" after the first read
        const char* logged;
    };
    using S = GdprConsentState;
    // A stored state from 0 to 3 stands as it is, even 0 next to a "cons" of 1. A missing,
    // out-of-range or text state falls back to the older keys: a nonzero "cons" means granted;
    // otherwise an existing terms version, whatever its type, means revoked. With {7, 1, {}}, 7 is
    // no state and "cons" is 1, so Granted is stored as 1. If neither key decides, the result is
    // None and nothing is written.
    const Row rows[] = {
        {{}, 1, "1", S::Granted, 1, "Granted"},
        {{}, 2, {}, S::Granted, 1, "Granted"},
        {{}, 0, "1", S::Revoked, 3, "Revoked"},
        {{}, {}, "2.0", S::Revoked, 3, "Revoked"},
        {{}, {}, 5, S::Revoked, 3, "Revoked"}, // a key of another kind still exists
        {{}, 0, {}, S::None, {}, nullptr},
        {{}, {}, {}, S::None, {}, nullptr},
        {{}, "1", {}, S::None, {}, nullptr}, // "cons" is an integer; a text reads as 0
        {7, 1, {}, S::Granted, 1, "Granted"},
        {-1, {}, "1.0", S::Revoked, 3, "Revoked"},
        {"2", 1, {}, S::Granted, 1, "Granted"},
        {7, {}, {}, S::None, 7, nullptr}, // nothing to migrate: the odd value stays
        {2, 0, "1", S::AutoGranted, 2, nullptr},
        {0, 1, "1", S::None, 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << (&r - rows));
        PlayerPrefs::Store().ResetToMemory();
        // Log lines are counted per row, so those of the row before have to go.
        log.Clear();
        Put(UserConsentContext::GdprStateKey, r.state);
        Put(UserConsentContext::ConsentKey, r.cons);
        Put(UserConsentContext::TermsVersionKey, r.termsVersion);
        // Saved here so that the later check for unsaved changes speaks only of what the migration
        // wrote.
        PlayerPrefs::Save();

        EXPECT_EQ(UserConsentContext::LoadGdprState(), r.expected);
        // Now the state comes from the new key. Together with the count of one log line below,
        // this shows that the migration doesn't run again.
        EXPECT_EQ(UserConsentContext::LoadGdprState(), r.expected) << "a second read agrees";
        if (auto* stored = std::get_if<int>(&r.storedAfter)) {
            // The default -99 matches no expected value, so a missing key fails too.
            EXPECT_EQ(PlayerPrefs::GetInt(UserConsentContext::GdprStateKey, -99), *stored);
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey(UserConsentContext::GdprStateKey));
        }
        EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
        if (r.logged) {
            EXPECT_TRUE(Logged(std::string("GDPR consent state migrated from ZRT 6.x: ") + r.logged + "."));
            EXPECT_EQ(log.Count(LogLevel::Info), 1) << "migrated once";
        } else {
            EXPECT_EQ(log.Count(LogLevel::Info), 0);
        }
    }
}

TEST_F(ConsentContext, MigratedGrantKeepsItsVersion) {
    // The key names are spelled out, so changing a key constant fails here; answers already stored
    // under the old name would no longer be found.
    PlayerPrefs::SetInt("cons", 1);
    PlayerPrefs::SetString("constpver", "1");
    UserConsentContext context = MakeContext();
    EXPECT_TRUE(context.GdprConsent());
    EXPECT_TRUE(context.GdprEverAnswered());
    EXPECT_EQ(context.GdprAcceptedVersion(), 1);
}

TEST_F(ConsentContext, AcceptedVersionForms) {
    struct Row {
        Pref termsVersion;
        bool consent;
        int expected;
    };
    // A dotted version gives its first part and a plain whole number gives itself; spaces and a
    // plus sign are accepted. Text that can't be read falls back to 1 if there is consent and to 0
    // if not, as the two "abc" rows show. A negative number passes as a whole number (-3) but not
    // in dotted form ("-1.0" gives 0), and a number too large for an int counts as unreadable.
    const Row rows[] = {
        {"2.0", false, 2},
        {"3.1.4", false, 3},
        {"4.0.0.1", false, 4},
        {"+2.0", false, 2},
        {" 5 . 0 ", false, 5},
        {"5", false, 5},
        {" 7 ", false, 7},
        {"-3", false, -3},
        {"1.2.3.4.5", true, 1},
        {"-1.0", false, 0},
        {"2.", true, 1},
        {"abc", true, 1},
        {"abc", false, 0},
        {"", true, 1},
        {{}, false, 0},
        {9, true, 1}, // a number stored as an integer is not a version text
        {"99999999999", false, 0},
    };
    // One context serves all rows although the store is emptied in between, so the getter has to
    // read the preferences on each call.
    UserConsentContext context = MakeContext();
    for (const Row& r : rows) {
        PlayerPrefs::Store().ResetToMemory();
        PlayerPrefs::SetInt("zrt_gdpr_state",
                            int(r.consent ? GdprConsentState::Granted : GdprConsentState::Revoked));
        Put("constpver", r.termsVersion);
        EXPECT_EQ(context.GdprAcceptedVersion(), r.expected) << "row " << (&r - rows);
    }
}

TEST_F(ConsentContext, WritesKeysSavesThenRaisesOnlyOnFlips) {
    UserConsentContext context = MakeContext();
    std::vector<bool> raised;
    std::vector<std::string> seenInHandler;
    // Records state, presence of "cons" and unsaved flag as seen from inside the event: "2/1/0" is
    // AutoGranted, key present, everything saved.
    context.GdprConsentChanged.Subscribe([&](bool consent) {
        raised.push_back(consent);
        // The handler sees the keys written and saved.
        seenInHandler.push_back(std::to_string(PlayerPrefs::GetInt("zrt_gdpr_state")) + "/" +
                                std::to_string(PlayerPrefs::HasKey("cons")) + "/" +
                                std::to_string(PlayerPrefs::Store().HasUnsavedChanges()));
    });

    context.SetGdprAutoGranted(2); // None -> AutoGranted
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(PlayerPrefs::GetInt("cons"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("constpver"), "2.0");
    EXPECT_TRUE(Logged("GDPR consent state: AutoGranted, Terms & Privacy version: 2."));

    // The state changes from AutoGranted to Granted, but both count as consent. The event compares
    // the yes or no answer, not the state.
    context.SetGdprGranted(2); // still consent: nothing raised
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(context.GdprState(), GdprConsentState::Granted);

    context.SetGdprRevoked();
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(PlayerPrefs::HasKey("cons"));
    EXPECT_EQ(PlayerPrefs::GetString("constpver"), "2.0") << "a revoke keeps the accepted version";
    EXPECT_EQ(context.GdprAcceptedVersion(), 2);
    EXPECT_TRUE(Logged("GDPR consent state: Revoked, Terms & Privacy version: 2."));
    EXPECT_EQ(seenInHandler, (std::vector<std::string>{"2/1/0", "3/0/0"}));

    // The same context now finds an empty store, so the old state is None again and the accepted
    // version 0.
    PlayerPrefs::Store().ResetToMemory();
    context.SetGdprRevoked(); // None -> Revoked: no consent either way
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(context.GdprState(), GdprConsentState::Revoked);
    EXPECT_TRUE(Logged("GDPR consent state: Revoked, Terms & Privacy version: 0."));
}

TEST_F(ConsentContext, FailingHandlerPropagatesAfterTheWrite) {
    UserConsentContext context = MakeContext();
    context.GdprConsentChanged.Subscribe([](bool) { throw std::runtime_error("handler"); });
    // The handler's exception reaches the caller, but only after the new state is written and
    // saved. A throw from a setter therefore doesn't mean that nothing changed.
    EXPECT_THROW(context.SetGdprGranted(3), std::runtime_error);
    EXPECT_EQ(UserConsentContext::LoadGdprState(), GdprConsentState::Granted);
    EXPECT_EQ(PlayerPrefs::GetString("constpver"), "3.0");
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

// Granting stores the higher of the configured and the already accepted version. First 4 is
// configured and stored; then 2 is configured, the revoke leaves "4.0" in place, and the new grant
// keeps 4 over 2.
TEST_F(ConsentContext, ConsentSetterUsesTheNewerTerms) {
    UserConsentContext context = MakeContext();
    context.Config().termsPrivacyVersion = 4;
    context.SetGdprConsent(true);
    EXPECT_EQ(context.GdprAcceptedVersion(), 4);
    context.Config().termsPrivacyVersion = 2;
    context.SetGdprConsent(false);
    context.SetGdprConsent(true);
    EXPECT_EQ(PlayerPrefs::GetString("constpver"), "4.0") << "an accepted newer version is kept";
    EXPECT_EQ(context.GdprState(), GdprConsentState::Granted);
}

TEST_F(ConsentContext, CmpAnswerIsRecentForThirtyDays) {
    UserConsentContext context = MakeContext();
    EXPECT_FALSE(context.CmpEverShown()) << "never answered";
    context.SetCmpAnswered();
    // Written month first whatever the locale, from the fixture's fixed time.
    EXPECT_EQ(PlayerPrefs::GetString("conscmp"), "12/18/2026 10:23:10");
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());

    const auto answered = now;
    struct Row {
        std::chrono::system_clock::duration since;
        bool recent;
    };
    // The limit itself is outside: one second short of 30 days is recent, exactly 30 days is not.
    // The last row sets the clock back to before the answer, which still counts as recent. It also
    // shows that an expired time stays stored, since the two rows before it were already too old.
    const Row rows[] = {{0s, true},        {24h * 29, true},   {24h * 30 - 1s, true},
                        {24h * 30, false}, {24h * 400, false}, {-24h * 5, true}};
    for (const Row& r : rows) {
        now = answered + r.since;
        EXPECT_EQ(context.CmpEverShown(), r.recent)
            << std::chrono::duration_cast<std::chrono::hours>(r.since).count();
    }

    context.ResetCmpAnswered();
    EXPECT_FALSE(PlayerPrefs::HasKey("conscmp"));
    EXPECT_FALSE(context.CmpEverShown());
}

TEST_F(ConsentContext, UnreadableCmpTimeIsRemovedWithoutSaving) {
    UserConsentContext context = MakeContext();
    // Apart from the first, these look like dates but hold a month 13, a 30 February or an hour
    // 25. Such values are refused, not rolled over into the next year, month or day.
    for (const char* text :
         {"yesterday", "13/01/2026 10:00:00", "02/30/2026 10:00:00", "12/18/2026 25:00:00"}) {
        PlayerPrefs::SetString("conscmp", text);
        // Clears the unsaved flag, so that the check below can only see the removal.
        PlayerPrefs::Save();
        EXPECT_FALSE(context.CmpEverShown()) << text;
        EXPECT_FALSE(PlayerPrefs::HasKey("conscmp")) << text;
        EXPECT_TRUE(PlayerPrefs::Store().HasUnsavedChanges()) << "the removal waits for the next save";
    }
    // Other invariant forms still read.
    for (const char* text :
         {"2026-12-18", "12/18/2026 10:23", "12/18/2026 10:23:10 AM", "2026-12-18T10:23:10Z"}) {
        PlayerPrefs::SetString("conscmp", text);
        EXPECT_TRUE(context.CmpEverShown()) << text;
    }
}

TEST_F(ConsentContext, PerRunFactsAndVersion) {
    UserConsentContext context = MakeContext();
    context.SaveVersionOfZrtAsCurrent();
    EXPECT_EQ(PlayerPrefs::GetString("consver"), "7.0.0");
    EXPECT_TRUE(Logged("Save current version of ZRT: 7.0.0!"));

    EXPECT_FALSE(context.AttEverAnswered());
    context.SetAttAnswered();
    EXPECT_TRUE(context.AttEverAnswered());
    EXPECT_EQ(PlayerPrefs::GetInt("consatt"), 1);

    // ATT was answered just above, yet it doesn't count as shown in this run: the stored answer
    // and the per-run flag are separate.
    EXPECT_FALSE(context.IsGdprShownThisTime() || context.IsCmpShownThisTime() ||
                 context.IsAttShownThisTime());
    context.SetCmpShownThisTime();
    EXPECT_TRUE(context.IsCmpShownThisTime());
    // Showing the form says nothing about its outcome, so the status stays unknown.
    EXPECT_EQ(context.CmpConsentStatus, UserConsentContext::CmpConsentUnknown);

    // The configuration comes from the fallback source until the flow sets one.
    int loads = 0;
    // Building the context loads nothing. The first Config() call runs the loader and keeps the
    // result, so the count goes from 0 to 1 and stays there on the second call.
    UserConsentContext lazy(VersionNumber(7, 0, 0), {}, [&] {
        ++loads;
        return game::ZrtConfig::CreateDefault();
    });
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(lazy.Config().termsPrivacyVersion, 1);
    lazy.Config();
    EXPECT_EQ(loads, 1);
}
