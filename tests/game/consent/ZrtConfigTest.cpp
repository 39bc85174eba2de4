/*
 * Checks how a consent configuration is read from JSON text, cached in the player preferences and
 * replaced by a default. TryParse gets whole documents and must either fill the configuration or
 * refuse with a given error. The loading functions get preference keys and are judged by the rules
 * they return, the keys they leave behind and the warnings they log. The preference store is
 * static state, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ZrtConfigLoader.h"

using eng::LogLevel;
using eng::PlayerPrefs;
using game::Timeouts;
using game::ZrtConfig;
using game::ZrtConfigLoader;

namespace {

// Warnings are compared by their full text, so this has to match the logged prefix exactly, the
// trailing space included.
const std::string kPrefix = "[Orvel User Consent Manager] ";

// A valid configuration with `extra` members appended.
std::string Config(const std::string& extra = "") {
    // The extra text lands right before the closing brace, so it has to start with a comma. It may
    // name a member again, such as cmp, to override the one given here.
    return R"({"schemaVersion": 1, "termsPrivacyVersion": 2, "gdpr": {"mode": "include", "countries": ["de"]},)"
           R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "cmp": {"mode": "all"}, "att": {"mode": "all"})" +
           extra + "}";
}

class ZrtConfigTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Store().ResetToMemory(); }
    void TearDown() override { PlayerPrefs::Store().ResetToMemory(); }
    eng::LogCapture log;
};

} // namespace

TEST_F(ZrtConfigTest, TryParseRefusesWhatDoesNotReadOrValidate) {
    struct Row {
        std::string json;
        std::string error; // a trailing '*' matches any rest
    };
    // Rows that break two rules show which is checked first. The one with schemaVersion 2 also
    // lacks gdpr, yet the version is reported, and termsPrivacyVersion 0 is reported before the
    // missing gdpr.mode. A schemaVersion left out counts as 0. The value 1e12 is whole, so it
    // passes as an integer and fails on its range.
    const Row rows[] = {
        {"", "empty"},
        {" \n\t", "empty"},
        {"null", "parse error"},
        {"{\"schemaVersion\": 1,", "parse error: [json.exception.parse_error.101] *"},
        {"[1]", "parse error: the configuration must be an object, but is array"},
        {R"({"schemaVersion": "1"})", "parse error: schemaVersion must be an integer, but is string"},
        {R"({"schemaVersion": 1.5})", "parse error: schemaVersion must be an integer, but is number"},
        {R"({"schemaVersion": 1e12})", "parse error: schemaVersion is out of range"},
        {R"({"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": "all"})",
         "parse error: gdpr must be an object, but is string"},
        {Config(R"(, "gdprRevoke": {"mode": true})"),
         "parse error: gdprRevoke.mode must be a string, but is boolean"},
        {Config(R"(, "gdprRevoke": {"mode": "include", "countries": "de"})"),
         "parse error: gdprRevoke.countries must be an array, but is string"},
        {Config(R"(, "gdprRevoke": {"mode": "include", "countries": ["de", 1]})"),
         "parse error: gdprRevoke.countries[1] must be a string, but is number"},
        {Config(R"(, "timeouts": 5)"), "parse error: timeouts must be an object, but is number"},
        {R"({"schemaVersion": 2, "termsPrivacyVersion": 1})", "schemaVersion 2 is not supported, expected 1"},
        {R"({"termsPrivacyVersion": 1})", "schemaVersion 0 is not supported, expected 1"},
        {R"({"schemaVersion": 1, "termsPrivacyVersion": 0})", "termsPrivacyVersion must be 1 or greater"},
        {R"({"schemaVersion": 1, "termsPrivacyVersion": 1})", "gdpr.mode is missing"},
        {Config(R"(, "att": {"mode": "some"})"),
         "att.mode 'some' is unknown, expected all, none, include or exclude"},
        {Config(R"(, "cmp": {"mode": "include", "countries": ["deu"]})"),
         "cmp.countries has an invalid code 'deu', expected two latin letters"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.json);
        ZrtConfig config;
        std::string error;
        EXPECT_FALSE(ZrtConfigLoader::TryParse(r.json, config, error));
        // Only the JSON library's own message is matched by its start, as the rest of its wording
        // is the library's. No row has an empty error, so back() is valid here.
        if (r.error.back() == '*')
            EXPECT_EQ(error.substr(0, r.error.size() - 1), r.error.substr(0, r.error.size() - 1)) << error;
        else
            EXPECT_EQ(error, r.error);
    }
}

TEST_F(ZrtConfigTest, TryParseNormalisesAndIgnoresUnknownMembers) {
    ZrtConfig config;
    std::string error;
    // Members later in the text win; unknown members and nulls are ignored.
    ASSERT_TRUE(ZrtConfigLoader::TryParse(
        Config(R"(, "cmp": {"mode": "Include ", "countries": [" DE", "fr"]}, "extra": [1, {"x": null}],)"
               R"( "gdprRevoke": null, "timeouts": null)"),
        config, error))
        << error;
    EXPECT_EQ(config.termsPrivacyVersion, 2);
    // Mode and codes are both trimmed and lowercased: "Include " reads as include and " DE" as de.
    // This rule replaces the "all" that Config gives for cmp.
    EXPECT_EQ(config.cmp->ToString(), "include [de,fr]");
    // Without a revoke rule revoking is allowed everywhere.
    EXPECT_EQ(config.gdprRevoke->ToString(), "all");
    // A null timeouts member counts as absent and does not fail the parse.
    EXPECT_EQ(config.timeouts->Config(), Timeouts::DefaultConfigSeconds);
}

TEST_F(ZrtConfigTest, TimeoutsOutsideOneToSixtySecondsOrNotNumbersGiveTheDefault) {
    struct Row {
        // Raw JSON pasted into the document, so the quoted 30 is a string there and [] an array.
        const char* value;
        float cmpForm;
    };
    // Both bounds are inclusive: 1 and 60 are kept, 0.5 and 90 are not. A bad value becomes 20 and
    // never makes the parse fail, not even 1e300, which is too large for a float.
    const Row rows[] = {{"0.5", 20},    {"90", 20},   {"60", 60}, {"1", 1},     {"12.5", 12.5f},
                        {"\"30\"", 20}, {"null", 20}, {"[]", 20}, {"1e300", 20}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        ZrtConfig config;
        std::string error;
        ASSERT_TRUE(ZrtConfigLoader::TryParse(
            Config(std::string(R"(, "timeouts": {"configSeconds": true, "cmpFormSeconds": )") + r.value +
                   "}"),
            config, error))
            << error;
        EXPECT_EQ(config.timeouts->CmpForm(), r.cmpForm);
        // configSeconds is true in every row, which is not a number, so it falls back to its own
        // default of 7. Each timeout is judged separately, whatever becomes of the other.
        EXPECT_EQ(config.timeouts->Config(), 7);
    }
}

TEST_F(ZrtConfigTest, TheDefaultUsesThePreviousLibrarysCountryListWhenValid) {
    struct Row {
        const char* legacy; // nullptr: absent
        const char* cmp;
        bool warned;
    };
    // Taken from CreateDefault, so a change to the built-in list does not break this test. The
    // string has to outlive the rows, which keep pointers into it.
    const std::string builtIn = ZrtConfig::CreateDefault().cmp->ToString();
    // A blank list counts as absent and gives no warning. One bad piece drops the whole list, not
    // just that piece. Only commas separate codes, so de;fr is a single code of five characters.
    const Row rows[] = {
        {nullptr, builtIn.c_str(), false},
        {"  ", builtIn.c_str(), false},
        {" DE , fr", "include [de,fr]", false},
        {"de,fr,", builtIn.c_str(), true}, // the empty last piece is not a code
        {"de;fr", builtIn.c_str(), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legacy ? r.legacy : "absent");
        // Store and log start empty for each row, so the warning count below is that row's own.
        PlayerPrefs::Store().ResetToMemory();
        log.Clear();
        if (r.legacy) PlayerPrefs::SetString(ZrtConfigLoader::LegacyCountriesKey, r.legacy);
        ZrtConfig config = ZrtConfigLoader::LoadCachedOrDefault();
        EXPECT_EQ(config.cmp->ToString(), r.cmp);
        // The one stored list feeds both the cmp and the gdprRevoke rule, while gdpr stays at
        // none.
        EXPECT_EQ(config.gdprRevoke->ToString(), r.cmp);
        EXPECT_EQ(config.gdpr->ToString(), "none");
        EXPECT_EQ(log.Count(LogLevel::Warning), r.warned ? 1 : 0);
    }
    // The log is cleared only at the start of a pass, so it still holds the last row's warning.
    // This check therefore depends on de;fr staying the last row.
    EXPECT_TRUE(
        log.Has(LogLevel::Warning,
                kPrefix + "CMP countries cached by ZRT 6.x are invalid (gdprRevoke.countries has an invalid "
                          "code 'de;fr', expected two latin letters), using the built-in list."));
}

TEST_F(ZrtConfigTest, AnInvalidCacheIsRemovedWithAWarning) {
    PlayerPrefs::SetString(ZrtConfigLoader::ConfigKey, R"({"schemaVersion": 2, "termsPrivacyVersion": 1})");
    PlayerPrefs::SetString(ZrtConfigLoader::DateKey, "2026-01-02");
    EXPECT_FALSE(ZrtConfigLoader::LoadCached());
    EXPECT_TRUE(log.Has(LogLevel::Warning, kPrefix + "Cached ZRT config is invalid (schemaVersion 2 is not "
                                                     "supported, expected 1), removing it."));
    EXPECT_FALSE(PlayerPrefs::HasKey(ZrtConfigLoader::ConfigKey));
    // The date goes together with the configuration, although only the configuration was invalid.
    EXPECT_FALSE(PlayerPrefs::HasKey(ZrtConfigLoader::DateKey));

    // A valid cache reads back as it was stored.
    PlayerPrefs::SetString(ZrtConfigLoader::ConfigKey, Config());
    ASSERT_TRUE(ZrtConfigLoader::LoadCached());
    // The rule comes from Config. The default would give none, so this tells the cached
    // configuration from the fallback.
    EXPECT_EQ(ZrtConfigLoader::LoadCachedOrDefault().gdpr->ToString(), "include [de]");
}
