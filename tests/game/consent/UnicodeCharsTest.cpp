/*
 * Checks two small text helpers that work from fixed rules: the sorting of code points into coarse
 * classes, and trimming, lower-casing and blank tests on UTF-8 strings.
 */
#include <gtest/gtest.h>

#include "game/consent/text/InvariantText.h"
#include "game/consent/text/UnicodeChars.h"

using game::UnicodeChars;

TEST(UnicodeChars, ClassesTheShapingRulesRelyOn) {
    using K = UnicodeChars::Class;
    struct Case {
        char32_t c;
        K expected;
    };
    // The classes are coarser than Unicode's own categories. Spaces, Arabic letters, diacritics,
    // lone surrogates and even an emoji all count as Other, so a full Unicode lookup can't simply
    // replace this one.
    const Case cases[] = {
        {U'*', K::Punctuation}, {U'(', K::Punctuation}, {U'<', K::Symbol},         {U'+', K::Symbol},
        {U'$', K::Symbol},      {U'^', K::Symbol},      {U'0', K::DecimalDigit},   {U'A', K::Upper},
        {U'z', K::Lower},       {U' ', K::Other},       {0x060C, K::Punctuation},  {0x061B, K::Punctuation},
        {0x0628, K::Other},     {0xFE8F, K::Other},     {0x0660, K::DecimalDigit}, {0x01C5, K::Title},
        {0x064E, K::Other},     {0xD83D, K::Other},     {0xFFFF, K::Other},        {0x1F600, K::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnicodeChars::ClassOf(c.c), c.expected) << std::hex << unsigned(c.c);
}

TEST(InvariantText, TrimAndLower) {
    // Multi-byte white space is trimmed too: a no-break space (C2 A0) in front and an ideographic
    // space (E3 80 80) behind.
    EXPECT_EQ(game::InvariantText::Trim("\t\xC2\xA0 de \xE3\x80\x80\n"), "de");
    EXPECT_EQ(game::InvariantText::Trim(" \xE2\x80\x8B "), "\xE2\x80\x8B")
        << "a zero-width space is not white";
    // The dotted capital I (C4 B0) becomes a plain "i", two bytes turning into one, so the result
    // can be shorter than the input.
    EXPECT_EQ(game::InvariantText::ToLower("\xC3\x89S \xD0\x94 \xC4\xB0"), "\xC3\xA9s \xD0\xB4 i");
    EXPECT_EQ(game::InvariantText::ToLower("A\xFF\xC3"), "a\xFF\xC3") << "broken bytes stay";
    EXPECT_TRUE(game::InvariantText::IsBlank(" \r\n"));
    EXPECT_FALSE(game::InvariantText::IsBlank(" x"));
}
