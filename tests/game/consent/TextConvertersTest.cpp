/*
 * Checks the converters that prepare Arabic, Hebrew and Hindi text for a renderer that draws
 * characters from left to right without shaping. The Arabic fixer picks joined letter forms and
 * reverses the text, the plain converter only reverses it, and the Hindi converter rewrites
 * Devanagari into the codes of a legacy font. Expected strings are therefore in display order,
 * with the first Arabic letter of a word at its right end. Larger tests run through tables and
 * print both strings as code points on failure, because shaped letters are hard to compare by eye.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/consent/text/ArabicFixer.h"
#include "game/consent/text/ArabicFixerTool.h"
#include "game/consent/text/ArabicTable.h"
#include "game/consent/text/TextRtlConverter.h"
#include "game/consent/text/UnicodeToKruti.h"

using game::ArabicFixer;
using game::UnicodeToKruti;

namespace {

// Code points for failure messages.
std::string Hex(const std::u16string& s) {
    std::string out;
    // Four hex digits, the space and the terminator take six bytes, so any UTF-16 unit fits. A
    // surrogate pair is shown as two units.
    char buf[8];
    for (char16_t c : s) {
        snprintf(buf, sizeof buf, "%04X ", unsigned(c));
        out += buf;
    }
    return out;
}

// One row for the Arabic and Hindi tables alike; the description goes into the failure message to
// identify the row.
struct Case {
    const char* what;
    std::u16string input;
    std::u16string expected;
};

} // namespace

TEST(ArabicFixer, Shaping) {
    // Take the three-letter word 0643 062A 0628: its letters get the initial form FEDB, the medial
    // FE98 and the final FE90, and reversing gives FE90 FE98 FEDB. Lam and alef merge into one
    // code, so output can be shorter than input. Reversing "(x)" gives ")x(", and mirroring the
    // brackets turns it back to "(x)". Digits and Latin runs are reversed as blocks, keeping their
    // inner order.
    const Case cases[] = {
        {"isolated letter keeps its general code", u"\u0628", u"\u0628"},
        {"initial, medial, final", u"\u0643\u062A\u0628", u"\uFE90\uFE98\uFEDB"},
        {"after a right-joining letter nothing joins", u"\u062F\u0628", u"\u0628\u062F"},
        {"alef joins the letter before it", u"\u0628\u0627", u"\uFE8E\uFE91"},
        {"lam-alef at a word start", u"\u0644\u0627", u"\uFEFB"},
        {"lam-alef after a joining letter", u"\u0628\u0644\u0627", u"\uFEFC\uFE91"},
        {"lam with hamza-above alef", u"\u0644\u0623", u"\uFEF7"},
        {"lam with hamza-below alef", u"\u0644\u0625", u"\uFEF9"},
        {"lam with madda alef", u"\u0644\u0622", u"\uFEF5"},
        {"diacritics are dropped", u"\u0643\u064E\u062A\u064E\u0628\u064E", u"\uFE90\uFE98\uFEDB"},
        {"two words", u"\u0643\u062A\u0628 \u0628", u"\u0628 \uFE90\uFE98\uFEDB"},
        {"digits become Arabic-Indic and keep their order", u"\u0628 12", u"\u0661\u0662 \u0628"},
        {"a Latin run keeps its order", u"\u0643\u062A\u0628 Two Hands \u0643\u062A\u0628",
         u"\uFE90\uFE98\uFEDB Two Hands \uFE90\uFE98\uFEDB"},
        {"brackets around Arabic are mirrored", u"(\u0628)", u"(\u0628)"},
        {"a surrogate pair stays whole", u"\u0628 \U0001F600", u"\U0001F600 \u0628"},
        {"lines keep their order", u"\u0628\n\u0643\u062A\u0628", u"\u0628\n\uFE90\uFE98\uFEDB"},
        {"empty", u"", u""},
        {"empty lines", u"\n\n", u"\n\n"},
    };
    for (const Case& c : cases) {
        // With three arguments, the first flag shows diacritics and the second turns digits into
        // Arabic-Indic ones.
        std::u16string got = ArabicFixer::Fix(c.input, false, true);
        EXPECT_EQ(got, c.expected) << c.what << ": " << Hex(got) << "instead of " << Hex(c.expected);
    }
}

TEST(ArabicFixer, Options) {
    // What a flag means depends on the number of arguments. In the three-argument call the last
    // one controls digits, while the lone flag two lines below chooses the text direction, and
    // true gives the same as leaving it out.
    EXPECT_EQ(ArabicFixer::Fix(u"\u0628 12", false, false), u"12 \u0628") << "ASCII digits stay";
    EXPECT_EQ(ArabicFixer::Fix(u"\u0628 12"), u"\u0661\u0662 \u0628") << "the usual options";
    EXPECT_EQ(ArabicFixer::Fix(u"\u0628 12", true), u"\u0661\u0662 \u0628");

    // Diacritics shown again, with the shadda ligature or as they were.
    EXPECT_EQ(ArabicFixer::Fix(u"\u0628\u0651\u064E", true, true, false), u"\uFC60\u0628");
    // Here the vowel mark comes before the shadda, the other way round than above, and the two
    // still merge into one ligature.
    EXPECT_EQ(ArabicFixer::Fix(u"\u0628\u064F\u0651", true, true, false), u"\uFC61\u0628");
    // Without combining, both marks stay and are reversed along with their letter.
    EXPECT_EQ(ArabicFixer::Fix(u"\u0628\u0651\u064E", true, false, false), u"\u064E\u0651\u0628");
    EXPECT_EQ(ArabicFixer::Fix(u"\u0643\u064E\u062A\u0628", true, true, false), u"\uFE90\uFE98\u064E\uFEDB")
        << "a diacritic goes back behind its own letter";
    // This setting is static and outlives the test, so it is put back on whatever the calls above
    // left in it.
    game::ArabicFixerTool::combineTashkeel = true;
}

TEST(ArabicFixer, LeftToRightKeepsWordOrder) {
    // Latin words stay in place, while a run of neighbouring Arabic words is reversed as a unit:
    // the two Arabic words swap places between "Hello" and "world".
    EXPECT_EQ(ArabicFixer::Fix(u"Hello \u0643\u062A\u0628 \u0628 world", false),
              u"Hello \u0628 \uFE90\uFE98\uFEDB world");
    EXPECT_EQ(ArabicFixer::Fix(u"a  b", false), u"a  b") << "an empty word between Latin words";
    // Spaces at both ends survive. Splitting into words and joining them again must not trim the
    // text.
    EXPECT_EQ(ArabicFixer::Fix(u" \u0628 ", false), u" \u0628 ");
    EXPECT_TRUE(ArabicFixer::IsLatinWord(u"ABC"));
    // Digits alone don't make a word Latin, and neither does an empty string.
    EXPECT_FALSE(ArabicFixer::IsLatinWord(u"123"));
    EXPECT_FALSE(ArabicFixer::IsLatinWord(u""));
}

TEST(ArabicTable, FirstRowWinsAndOthersPass) {
    const game::ArabicTable& table = game::ArabicTable::ArabicMapper();
    // Pins the number of rows, so one added or dropped by accident is noticed.
    EXPECT_EQ(table.MapList().size(), 42u);
    EXPECT_EQ(table.Convert(0x0649), 0xFBFC);
    // Two letters share one isolated form, so the mapping can't be run backwards to find the
    // letter.
    EXPECT_EQ(table.Convert(0x06CC), 0xFBFC);
    EXPECT_EQ(table.Convert(0x0644), 0xFEDD);
    EXPECT_EQ(table.Convert(u'x'), u'x');
}

TEST(TextRtlConverter, ReversesCharacters) {
    EXPECT_EQ(game::TextRtlConverter::SwitchRTL(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
              u"\u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9");
    // The line break is reversed like any other character, so the last line comes first. The
    // Arabic fixer differs here: it keeps the order of lines.
    EXPECT_EQ(game::TextRtlConverter::SwitchRTL(u"ab\ncd"), u"dc\nba");
    EXPECT_EQ(game::TextRtlConverter::SwitchRTL(u""), u"");
}

TEST(UnicodeToKruti, Conversions) {
    // The legacy font needs signs in the order they are drawn. For 0915 093F the consonant becomes
    // "d" and the vowel sign "f", and the sign moves in front: "fd". A reph, ra plus virama, goes
    // the other way: 0915 0930 094D 092E gives "d", "e", then "Z". A reph at the very start
    // switches this off for the whole text, so the second word of that row ends as "dj~e" instead
    // of "deZ".
    const Case cases[] = {
        {"vowel sign I moves before its consonant", u"\u0915\u093F", u"fd"},
        {"and before the half consonants of a conjunct", u"\u0915\u094D\u0924\u093F", u"fDr"},
        {"every such pair moves", u"\u0915\u093F \u0915\u093F", u"fd fd"},
        {"reph moves behind its consonant", u"\u0915\u0930\u094D\u092E", u"deZ"},
        {"and behind the consonant's vowel sign", u"\u0915\u0930\u094D\u092E\u0940", u"dehZ"},
        {"a reph at the start stays, and so do later ones", u"\u0930\u094D\u0915 \u0915\u0930\u094D\u092E",
         u"j~d dj~e"},
        {"reph together with vowel sign I", u"\u0915\u0930\u094D\u092E\u093F", u"dfeZ"},
        {"quotes in pairs", u"'a' \"b\"", u"^a* \u00DFb\u00DE"},
        {"digits and danda", u"\u0967\u0968\u0964", u"\u0192\u201EA"},
        {"r-form with two marks", u"\u0922\u094D\u0930", u"<\u00AA\u00AA"},
        {"virama before a space comes first in the table", u"\u0915\u094D ", u"d~ "},
        {"nukta letter, decomposed", u"\u0921\u093C", u"M+"},
        {"nukta letter, precomposed", u"\u095C", u"M+"},
        {"nukta letter with vowel sign I", u"\u0921\u093C\u093F", u"fM+"},
        {"nukta letters with rows of their own", u"\u0928\u093C\u0930\u093C", u"uj"},
        {"independent vowels", u"\u0913\u0906", u"vksvk"},
        {"text without Devanagari", u"Two Hands", u"Two Hands"},
        {"empty", u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string got = UnicodeToKruti::Convert(c.input);
        EXPECT_EQ(got, c.expected) << c.what << ": " << Hex(got) << "instead of " << Hex(c.expected);
    }
}

TEST(UnicodeToKruti, UndefinedInputsGiveDefinedResults) {
    // Inputs with nothing for a sign to attach to. Quotes alternate between opening and closing,
    // so the third apostrophe opens again. A reph needs a character to stand behind: at the end of
    // the text a space fills that place, giving "d Z", and with two spaces following, the first
    // one serves, giving "d Z ".
    const Case cases[] = {
        {"odd apostrophes: the last one opens", u"'a'b'", u"^a*b^"},
        {"odd double quotes", u"\"", u"\u00DF"},
        {"leading vowel sign I is written in place", u"\u093F\u0915", u"fd"},
        {"virama at the start before vowel sign I", u"\u094D\u0915\u093F", u"~fd"},
        {"reph at the end", u"\u0915\u0930\u094D", u"d Z"},
        {"only a reph after a letter and spaces", u"\u0915\u0930\u094D  ", u"d Z "},
        {"only vowel signs", u"\u093F\u093F", u"ff"},
    };
    for (const Case& c : cases) {
        std::u16string got = UnicodeToKruti::Convert(c.input);
        EXPECT_EQ(got, c.expected) << c.what << ": " << Hex(got) << "instead of " << Hex(c.expected);
    }
}
