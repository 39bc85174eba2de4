/*
 * Checks how the consent texts choose a language and prepare its strings for their labels. Texts()
 * builds a localization from hand-made entries and runs OnEnable while DeviceLocale holds LC_ALL,
 * because the language is picked there; the getters called later work from that choice. The
 * right-to-left tests look at strings in display order, with letters already reversed and line
 * breaks placed. The last two tests read the game's own assets, so they need a TestWorld whose
 * asset root is set first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Font.h"
#include "game/consent/UserConsentLocalization.h"
#include "game/consent/text/ArabicFixer.h"
#include "game/consent/text/TextRtlConverter.h"
#include "game/consent/text/UnicodeToKruti.h"
#include "game/consent/text/Utf16Text.h"
#include "support/TestWorld.h"

using eng::LogLevel;
using game::UserConsentLanguage;
using game::UserConsentLocalization;
using game::Utf16Text;

namespace {

// The device locale comes from the environment on the desktop.
class DeviceLocale {
public:
    // LC_ALL outranks LC_MESSAGES and LANG in POSIX, so this locale wins whatever the machine
    // running the test has set.
    explicit DeviceLocale(const char* posix) {
        // The old value is copied before setenv runs, since setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("LC_ALL")) _old = old;
        setenv("LC_ALL", posix, 1);
    }
    ~DeviceLocale() {
        // An LC_ALL that was unset or empty before ends up unset, so the lower-ranking variables
        // count again.
        if (_old.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", _old.c_str(), 1);
    }

private:
    std::string _old;
};

// Fields other than the code and the header keep their defaults, which lets a test see what a
// getter does when an entry lacks a text.
UserConsentLanguage Entry(std::string iso, std::string header = "Header") {
    UserConsentLanguage e;
    e.languageIso = std::move(iso);
    e.GDPRHeader = std::move(header);
    return e;
}

// The entries must be in place before OnEnable, which searches them for the device language. The
// locale override ends on return, so a test that needs the getters to see another language has to
// call SetLanguage.
std::unique_ptr<UserConsentLocalization> Texts(std::vector<UserConsentLanguage> entries, const char* locale) {
    auto texts = std::make_unique<UserConsentLocalization>();
    texts->localizations = std::move(entries);
    DeviceLocale device(locale);
    texts->OnEnable();
    return texts;
}

int CountOf(const std::string& text, char c) { return int(std::count(text.begin(), text.end(), c)); }

} // namespace

TEST(ConsentTexts, DeviceLocaleGivesTheLanguageCode) {
    // The code is lower case, language then country. An empty country keeps the dash ("fr-"), a
    // country is cut at its own dash ("RS-latin" gives "rs"), and two empty parts give an empty
    // code rather than a lone dash.
    struct Case {
        const char* language;
        const char* country;
        const char* code;
    } cases[] = {
        {"pt", "BR", "pt-br"},       {"fr", "", "fr-"},
        {"he", "IL", "iw-il"}, // the phone platform's old name for Hebrew
        {"sr", "RS-latin", "sr-rs"}, {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserConsentLocalization::LanguageCodeOf(c.language, c.country), c.code) << c.language;

    // The same rule reached through the environment: he_IL.UTF-8 loses its encoding, "he" turns
    // into "iw", and the code found is also logged.
    eng::LogCapture log;
    DeviceLocale device("he_IL.UTF-8");
    EXPECT_EQ(UserConsentLocalization().GetCurrentLanguage(), "iw-il");
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Orvel User Consent Manager] Lang ISO iw-il"));
}

// The search ignores case and tries the full code before the language part. For pt_BR the code is
// "pt-br": it takes "pt-BR" even though "pt-PT" stands earlier, and falls back to "pt-PT" when
// there is no Brazilian entry. A bare "fr" becomes "fr-", which equals neither French entry, so
// the first one, "fr-CA", wins over "fr".
TEST(ConsentTexts, TheEntryIsFoundExactlyElseByItsLanguage) {
    struct Case {
        const char* what;
        std::vector<const char*> entries;
        const char* locale;
        const char* picked;
    } cases[] = {
        {"exact wins over an earlier language match", {"en-US", "pt-PT", "pt-BR"}, "pt_BR.UTF-8", "pt-BR"},
        {"the language part alone", {"en-US", "pt-PT"}, "pt_BR.UTF-8", "pt-PT"},
        {"no country: the first entry of the language", {"en-US", "fr-CA", "fr"}, "fr", "fr-CA"},
    };
    for (const Case& c : cases) {
        std::vector<UserConsentLanguage> entries;
        // The header carries the entry's own code, so the text that comes back tells which entry
        // was picked.
        for (const char* iso : c.entries)
            entries.push_back(Entry(iso, std::string("Header of ") + iso));
        auto texts = Texts(entries, c.locale);
        EXPECT_EQ(texts->GetGDPRHeaderLocalized(false), std::string("Header of ") + c.picked) << c.what;
    }
}

TEST(ConsentTexts, AnUnknownLanguageFallsBackToEnglish) {
    eng::LogCapture log;
    auto texts = Texts({Entry("en-US", "Hello"), Entry("de", "Hallo")}, "ja_JP.UTF-8");
    EXPECT_EQ(texts->currentLanguage, "en-US");
    EXPECT_EQ(texts->currentLanguageIndex, 0);
    EXPECT_EQ(texts->GetGDPRHeaderLocalized(false), "Hello");
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Orvel User Consent Manager] Can't find language with iso ja-jp!"));

    // The lookup ignores case here too. The header changes to German while the index stays 0, so
    // the getters find their entry by currentLanguage; code that needs the active entry must not
    // rely on currentLanguageIndex after SetLanguage.
    texts->SetLanguage("DE");
    EXPECT_EQ(texts->GetGDPRHeaderLocalized(false), "Hallo");
    EXPECT_EQ(texts->currentLanguageIndex, 0) << "only the code changes";
}

TEST(ConsentTexts, WindowTextsArePreparedForTheirLabels) {
    // Texts are trimmed at both ends, tabs included. The 27-character terms text is split for the
    // window by turning its last space into a line feed, while the short privacy text stays on one
    // line. A title of three spaces counts as missing and gives the built-in English text, as do
    // the fields not set here.
    UserConsentLanguage en = Entry("en-US", "  Title  ");
    en.GDPRTermsButton = "Terms of Use and Conditions"; // 27 characters
    en.GDPRPrivacyButton = " Privacy Hub";              // 12 characters
    en.GDPRAcceptButton = "  Accept ";
    en.PrivacySettingsTitle = "   ";
    en.BackButton = "\tBack to game ";
    auto texts = Texts({en}, "en_US.UTF-8");

    EXPECT_EQ(texts->GetGDPRHeaderLocalized(false), "Title");
    EXPECT_EQ(texts->GetGDPRTermsButtonTextLocalized(false), "Terms of Use and\nConditions");
    EXPECT_EQ(texts->GetGDPRPrivacyButtonTextLocalized(true), "Privacy Hub");
    EXPECT_EQ(texts->GetAcceptText(false), "Accept");
    EXPECT_EQ(texts->GetTermsLinkText(), "Terms of Use and Conditions")
        << "the settings window keeps one line";
    EXPECT_EQ(texts->GetPrivacySettingsText(), "Privacy Settings");
    EXPECT_EQ(texts->GetPrivacySettingsPlainText(), "Privacy Settings");
    EXPECT_EQ(texts->GetConsentSettingsButtonText(), "Consent Settings");
    EXPECT_EQ(texts->GetDataCollectionToggleText(), "Allow data collection");
    EXPECT_EQ(texts->GetBackButtonText(), "Back to game");
}

TEST(ConsentTexts, ArabicDescriptionGetsItsLinesAroundTheName) {
    // "we" <name> "collect data" — the TAH of the last word stands alone.
    UserConsentLanguage ar = Entry("ar");
    // The placeholder sits between words, so after shaping the text has a part on either side of
    // the name where a break can go.
    ar.GDPRDescription = "\u0646\u062D\u0646 <companyname> \u0646\u062C\u0645\u0639 \u0634\u0631\u0637";
    auto texts = Texts({Entry("en-US"), ar}, "ar_EG.UTF-8");
    // The breaks counted below belong to Arabic text, so a wrongly chosen entry has to stop the
    // test here.
    ASSERT_TRUE(texts->GetIsArabic());
    ASSERT_TRUE(texts->IsOverflowRequired());

    // Names of up to 11 characters share their line with the words next to them; from 12 on the
    // name also ends its line. As the last line is closed by a line feed as well, "Two Hands X"
    // with 2 breaks gives 3 line feeds in the result, and the empty name gives 2.
    struct Case {
        const char* name;
        int lineFeeds;
    } cases[] = {
        {"Two Hands X", 2},  // 11 characters: before the name and before the TAH
        {"Two Hands XY", 3}, // 12: the name ends its line too
        {"", 1},             // no name: only the TAH breaks
    };
    for (const Case& c : cases) {
        const std::string text = texts->GetGDPRDescriptionLocalized(c.name, false);
        EXPECT_EQ(CountOf(text, '\n'), c.lineFeeds + 1) << c.name << ": each line ends with a line feed";
        // The rest of the text is reversed for display, but a Latin run must come out readable.
        // For the empty name this check holds trivially, as find returns 0.
        EXPECT_NE(text.find(c.name), std::string::npos) << "a Latin name keeps its letter order";
    }
}

TEST(ConsentTexts, ArabicBreaksStayInsideTheText) {
    // The name comes first after shaping (the description ends with it): its break goes at the very
    // start, not before it; a description without TAH gets no TAH break.
    UserConsentLanguage ar = Entry("ar");
    // Read right to left the name is last, so in display order it is at position 0.
    ar.GDPRDescription = "\u0646\u062D\u0646 <companyname>";
    auto texts = Texts({ar}, "ar.UTF-8");
    const std::string text = texts->GetGDPRDescriptionLocalized("Zed", false);
    const std::u16string shaped = game::ArabicFixer::Fix(Utf16Text::FromUtf8("\u0646\u062D\u0646 Zed"), true);
    // A break at position 0 splits the text into an empty piece and the whole shaped text. The
    // shaped text comes first in the result and the empty piece last, each closed by its own line
    // feed, hence two at the end.
    EXPECT_EQ(text, Utf16Text::ToUtf8(shaped) + "\n\n") << "the break at the start leaves an empty last line";
}

TEST(ConsentTexts, HebrewReadsRightToLeft) {
    // The entry has a header but no description, so the description checked further down is the
    // built-in Hebrew one.
    UserConsentLanguage iw = Entry("iw-IL", "\u05D0\u05D1 \u05D2\u05D3");
    auto texts = Texts({Entry("en-US"), iw}, "he_IL.UTF-8");
    EXPECT_TRUE(texts->GetIsRightToLeft());
    EXPECT_FALSE(texts->GetIsArabic());
    EXPECT_EQ(texts->GetGDPRHeaderLocalized(false), "\u05D3\u05D2 \u05D1\u05D0");

    const std::string description = texts->GetGDPRDescriptionLocalized("Two Hands", false);
    // Four lines with 3 line feeds: unlike the Arabic text, the last line is not closed by one.
    // Lines are reversed one by one and keep their order, which is why the first line can be
    // compared with the built-in first line.
    EXPECT_EQ(CountOf(description, '\n'), 3) << "the built-in description has four lines";
    EXPECT_NE(description.find("Two Hands"), std::string::npos);
    EXPECT_EQ(description.find("<companyname>"), std::string::npos);
    // Its first line reversed back is the built-in first line, with the name (kept readable) reversed.
    std::string builtIn = UserConsentLocalization::BuiltInHebrewDescription;
    builtIn = builtIn.substr(0, builtIn.find('\n'));
    // 13 is the length of "<companyname>". The name goes in backwards because reversing the
    // displayed line also reverses the name that was readable in it.
    builtIn.replace(builtIn.find("<companyname>"), 13, "sdnaH owT");
    const std::u16string first = Utf16Text::FromUtf8(description.substr(0, description.find('\n')));
    EXPECT_EQ(Utf16Text::ToUtf8(game::TextRtlConverter::SwitchRTL(first)), builtIn);
}

TEST(ConsentTexts, TheShippedTextsCoverEveryLanguage) {
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    auto* texts = world.Assets().LoadResource<UserConsentLocalization>(UserConsentLocalization::ResourceName);
    ASSERT_NE(texts, nullptr);
    std::vector<std::string> codes;
    for (const UserConsentLanguage& e : texts->localizations) {
        codes.push_back(e.languageIso);
        EXPECT_NE(e.GDPRDescription.find(UserConsentLanguage::PlaceholderCompany), std::string::npos)
            << e.languageIso << ": the description names the company";
        for (const std::string* text :
             {&e.GDPRHeader, &e.GDPRTermsButton, &e.GDPRPrivacyButton, &e.GDPRAcceptButton,
              &e.PrivacySettingsTitle, &e.ConsentSettingsButton, &e.DataCollectionToggle, &e.BackButton})
            EXPECT_FALSE(text->empty()) << e.languageIso;
    }
    // The order is compared too, and it matters: a locale without an exact entry takes the first
    // of its language, so pt_AO gets "pt-PT" as long as that stands before "pt-BR".
    EXPECT_EQ(codes, (std::vector<std::string>{"en-US", "de", "fr", "es", "pt-PT", "pt-BR", "ar", "iw-IL",
                                               "hi", "th"}));
}

TEST(LegacyHindiFont, DrawsEveryCodeTheConverterWrites) {
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    eng::Font* font = eng::Font::Load("fonts/TwoHandsLegacyHindi.ttf");
    ASSERT_NE(font, nullptr);
    // The table's codes, and the vowel sign I, reph and paired quotes the steps before it write.
    std::u16string codes = u"fZ^*\u00DF\u00DE";
    // Rows may hold several codes, so they are joined and checked one by one; a code that occurs
    // twice is just checked twice.
    for (std::u16string_view row : game::UnicodeToKruti::array_two)
        codes += row;
    for (char16_t c : codes) {
        if (c == u' ') continue;
        // Face 0 is the loaded font itself; a higher number means the glyph came from a fallback
        // font, which would not draw these codes as Hindi.
        EXPECT_EQ(font->FindGlyph(c).face, 0)
            << "U+" << std::hex << unsigned(c) << " falls back to another font";
    }
}
