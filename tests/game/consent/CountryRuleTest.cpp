/*
 * Checks a country rule in three steps of its life: matching a country, printing itself and being
 * validated under a configuration key. Matches takes the rule as it stands and cleans up just the
 * country, while Validate rewrites the rule in place. Both tables therefore include rules with a
 * missing mode, list or entry, which must be handled without a crash.
 */
#include <gtest/gtest.h>

#include "game/consent/CountryRule.h"

using game::CountryRule;

TEST(CountryRule, Matches) {
    struct Case {
        CountryRule rule;
        const char* country;
        bool unknownMatches;
        bool expected;
    };
    // The country is trimmed, Unicode spaces included, and lower-cased before the search. A blank
    // one gives unknownMatches for include and exclude, so exclude "de" with "" and false is
    // false; "all" and "none" ignore that argument. A missing list acts as empty, so include
    // matches nothing and exclude everything. Some literals are split because a hex escape would
    // otherwise swallow a following "d" or "E" as one more digit.
    const Case cases[] = {
        {CountryRule::Include({"de", "fr"}), " DE ", false, true},
        {CountryRule::Exclude({"de", "fr"}), " DE ", true, false},
        {CountryRule::Exclude({"de", "fr"}), "it", false, true},
        {CountryRule::Include({"de", "fr"}), "it", true, false},
        {CountryRule::Include({"de"}), "", true, true},
        {CountryRule::Include({"de"}), " \t", false, false},
        {CountryRule::Exclude({"de"}), "", false, false},
        {CountryRule::All(), "", false, true},
        {CountryRule::None(), "", true, false},
        {CountryRule::None(), "de", true, false},
        {CountryRule{"include", std::nullopt}, "de", false, false},
        {CountryRule{"exclude", std::nullopt}, "de", false, true},
        {CountryRule{"include", CountryRule::CountryList{std::nullopt, "de"}}, "de", false, true},
        // Modes compare exactly; an unnormalised one acts like exclude.
        {CountryRule{"ALL", CountryRule::CountryList{"de"}}, "de", false, false},
        {CountryRule{"ALL", CountryRule::CountryList{"de"}}, "fr", false, true},
        // Invariant lower-casing of the country: the dotted capital I and the Kelvin sign.
        {CountryRule::Include({"it", "ke"}), "\xC4\xB0T", false, true},
        {CountryRule::Include({"it", "ke"}),
         "\xE2\x84\xAA"
         "E",
         false, true},
        {CountryRule::Include({"de"}),
         "\xC2\xA0"
         "de\xE3\x80\x80",
         false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule.Matches(c.country, c.unknownMatches), c.expected)
            << c.rule.ToString() << " with '" << c.country << "' unknownMatches " << c.unknownMatches;
}

TEST(CountryRule, TextForm) {
    EXPECT_EQ(CountryRule::Include({"at", "be"}).ToString(), "include [at,be]");
    EXPECT_EQ(CountryRule::All().ToString(), "all");
    // A missing list prints no brackets at all.
    EXPECT_EQ((CountryRule{"exclude", std::nullopt}).ToString(), "exclude");
    // A missing mode prints as nothing before the space, and a missing entry as nothing after the
    // comma.
    EXPECT_EQ((CountryRule{std::nullopt, CountryRule::CountryList{"de", std::nullopt}}).ToString(), " [de,]");
}

TEST(CountryRule, ValidateNormalisesOrNamesTheFault) {
    struct Case {
        std::optional<CountryRule> rule;
        bool ok;
        const char* error;
        std::optional<CountryRule> after; // the rule as left by Validate
    };
    using L = CountryRule::CountryList;
    // The mode is trimmed and lower-cased first, then the codes in order until one fails: " DE"
    // becomes "de", "x1" stops the run, and "FR " stays as it was. An unknown mode stops before
    // the list, leaving "DE" in capitals. A blank mode counts as missing and is not rewritten. On
    // success a missing list becomes an empty one. Letters outside a to z, such as é, are refused.
    const Case cases[] = {
        {CountryRule{" Include ", L{" DE", "x1", "FR "}}, false,
         "cmp.countries has an invalid code 'x1', expected two latin letters",
         CountryRule{"include", L{"de", "x1", "FR "}}},
        {CountryRule{"EXCLUDE", std::nullopt}, true, "", CountryRule{"exclude", L{}}},
        {CountryRule{" all ", L{"Gb"}}, true, "", CountryRule{"all", L{"gb"}}},
        {std::nullopt, false, "cmp.mode is missing", std::nullopt},
        {CountryRule{std::nullopt, L{}}, false, "cmp.mode is missing", CountryRule{std::nullopt, L{}}},
        {CountryRule{" \t\n", L{}}, false, "cmp.mode is missing", CountryRule{" \t\n", L{}}},
        {CountryRule{" Some ", L{"DE"}}, false,
         "cmp.mode 'some' is unknown, expected all, none, include or exclude", CountryRule{"some", L{"DE"}}},
        {CountryRule{"include", L{"de", std::nullopt}}, false,
         "cmp.countries has an invalid code '', expected two latin letters",
         CountryRule{"include", L{"de", std::nullopt}}},
        {CountryRule{"include", L{"d"}}, false,
         "cmp.countries has an invalid code 'd', expected two latin letters", CountryRule{"include", L{"d"}}},
        {CountryRule{"include", L{"deu"}}, false,
         "cmp.countries has an invalid code 'deu', expected two latin letters",
         CountryRule{"include", L{"deu"}}},
        {CountryRule{"include", L{"\xC3\xA9s"}}, false,
         "cmp.countries has an invalid code '\xC3\xA9s', expected two latin letters",
         CountryRule{"include", L{"\xC3\xA9s"}}},
    };
    for (const Case& c : cases) {
        // Validate changes its argument, so it gets a copy and the table keeps the input.
        std::optional<CountryRule> rule = c.rule;
        // The old text shows that a successful call clears the error instead of leaving it alone.
        std::string error = "stale";
        EXPECT_EQ(CountryRule::Validate(rule, "cmp", error), c.ok) << c.error;
        EXPECT_EQ(error, c.error);
        // Has to stop the test on a mismatch, because c.after is dereferenced below whenever the
        // rule has a value.
        ASSERT_EQ(rule.has_value(), c.after.has_value());
        if (rule) {
            EXPECT_EQ(rule->mode, c.after->mode) << c.error;
            EXPECT_EQ(rule->countries, c.after->countries) << c.error;
        }
    }
}
