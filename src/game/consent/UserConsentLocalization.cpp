/*
 * Turns the stored texts of one language into strings a plain renderer can draw. OnEnable or
 * SetLanguage settles currentLanguage; after that the text getters take their entry from Current,
 * which searches the list again, and ScriptOf picks the treatment: Arabic shaping, Hebrew reversal
 * or plain trimming. Conversions work on UTF-16 and hand UTF-8 back. OnEnable has to run before
 * the getters, since until then currentLanguage holds whatever the asset was loaded with.
 */
#include "game/consent/UserConsentLocalization.h"

#include "engine/platform/Application.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/text/ArabicFixer.h"
#include "game/consent/text/InvariantText.h"
#include "game/consent/text/TextRtlConverter.h"
#include "game/consent/text/Utf16Text.h"

namespace game {

namespace {

constexpr char16_t kTah = 0x0637;
// Stands in for the company name while the Hebrew description is reversed around it.
constexpr char16_t kNameMark = 0xE000;

std::string LanguagePart(const std::string& code) { return code.substr(0, code.find('-')); }

// The search goes on after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, as an empty string is found everywhere.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Gives one line more than there are line feeds: an empty text is one empty line, and "a\nb\n"
// becomes "a", "b" and "".
std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(u'\n', start)) != std::u16string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

// Four lines in reading order; the window shows them as they are (no wrapping).
const char* const UserConsentLocalization::BuiltInHebrewDescription =
    "ברוכים הבאים! <companyname> שומרת על פרטיותך.\n"
    "אנו אוספים נתוני שימוש כדי לשפר את המשחק\n"
    "ולהציג פרסומות. בלחיצה על \"אישור\" את/ה מסכים/ה\n"
    "לתנאי השימוש ולמדיניות הפרטיות שלנו.";

// currentLanguage keeps the device's own code, not the entry's: with "fr-ca" and a single "fr-FR"
// entry it stays "fr-ca", and later lookups reach the entry by its language part.
void UserConsentLocalization::OnEnable() {
    currentLanguage = GetCurrentLanguage();
    currentLanguageIndex = FindIndex(currentLanguage);
    if (currentLanguageIndex >= 0) return;
    ConsentLog::LogError("Can't find language with iso " + currentLanguage + "!");
    currentLanguage = EnglishIso;
    currentLanguageIndex = FindIndex(currentLanguage);
}

// Stores the entry's own spelling of the code. currentLanguageIndex keeps its value from loading;
// the getters do not read it.
void UserConsentLocalization::SetLanguage(const std::string& code) {
    int index = FindIndex(InvariantText::ToLower(code));
    // Programming error: the game passes no code, and a window opened with a wrong one keeps its language.
    if (index < 0) {
        ConsentLog::LogError("Can't find language with iso " + code + "!");
        return;
    }
    currentLanguage = localizations[size_t(index)].languageIso;
}

// Everything from the second "-" on is cut: "he" and "IL" give "iw-il", while "zh-Hans" and "CN"
// give "zh-hans". A missing country leaves the dash ("en-"), which still matches by its language
// part.
std::string UserConsentLocalization::LanguageCodeOf(const std::string& language, const std::string& country) {
    if (language.empty()) return {};
    // The phone platform still names Hebrew by its old code, and the texts follow it.
    std::string code = (language == "he" ? std::string("iw") : language) + "-" + country;
    size_t second = code.find('-', code.find('-') + 1);
    if (second != std::string::npos) code.resize(second);
    return InvariantText::ToLower(code);
}

std::string UserConsentLocalization::GetCurrentLanguage() const {
    eng::DeviceLocaleInfo locale = eng::Application::DeviceLocale();
    if (locale.language.empty()) ConsentLog::Log("locale null");
    std::string code = LanguageCodeOf(locale.language, locale.country);
    ConsentLog::Log("Lang ISO " + code);
    return code;
}

// Two full passes, so an exact match further down beats an earlier entry of the same language:
// with "pt-PT" and "pt-BR" listed, "pt-br" gives 1 and "pt-ao" gives 0. The first pass lowers only
// the entry's side.
int UserConsentLocalization::FindIndex(const std::string& code) const {
    for (size_t i = 0; i < localizations.size(); ++i)
        if (InvariantText::ToLower(localizations[i].languageIso) == code) return int(i);
    const std::string language = LanguagePart(code);
    for (size_t i = 0; i < localizations.size(); ++i)
        if (LanguagePart(localizations[i].languageIso) == language) return int(i);
    return -1;
}

// The reference points into localizations, so it must not be kept across a change of that list.
// The shared empty entry counts as Plain.
const UserConsentLanguage& UserConsentLocalization::Current() const {
    static const UserConsentLanguage none;
    int index = FindIndex(currentLanguage);
    return index < 0 ? none : localizations[size_t(index)];
}

// Compares the entry's code, not the device's, and exactly: a device on "ar-eg" served by the
// entry "ar" counts as Arabic, but an entry spelled "ar-EG" would be Plain.
UserConsentLocalization::Script UserConsentLocalization::ScriptOf(const UserConsentLanguage& entry) const {
    if (entry.languageIso == UserConsentLanguage::ArabicIso) return Script::Arabic;
    if (entry.languageIso == UserConsentLanguage::HebrewIso) return Script::Hebrew;
    return Script::Plain;
}

bool UserConsentLocalization::GetIsHindi() const {
    return Current().languageIso == UserConsentLanguage::HindiIso;
}
bool UserConsentLocalization::GetIsThai() const {
    return Current().languageIso == UserConsentLanguage::ThaiIso;
}
bool UserConsentLocalization::GetIsArabic() const { return ScriptOf(Current()) == Script::Arabic; }
bool UserConsentLocalization::GetIsRightToLeft() const { return ScriptOf(Current()) != Script::Plain; }
bool UserConsentLocalization::IsOverflowRequired() const { return GetIsRightToLeft(); }

std::string UserConsentLocalization::Converted(const std::string& text) const {
    switch (ScriptOf(Current())) {
    case Script::Arabic:
        return Utf16Text::ToUtf8(ArabicFixer::Fix(Utf16Text::FromUtf8(text)));
    case Script::Hebrew:
        return Utf16Text::ToUtf8(TextRtlConverter::SwitchRTL(Utf16Text::FromUtf8(text)));
    case Script::Plain:
        break;
    }
    return InvariantText::Trim(text);
}

// The English fallback is returned unconverted, as it already reads left to right. Trimming comes
// before the conversion because the Arabic and Hebrew branches of Converted do not trim.
std::string UserConsentLocalization::ConvertedOr(const std::string& text, const char* fallback) const {
    if (InvariantText::IsBlank(text)) return fallback;
    return Converted(InvariantText::Trim(text));
}

// Length is counted in UTF-16 units, not UTF-8 bytes. "Terms and Conditions" has 20, so its last
// space, at 9, becomes a line feed; "Terms of Service" has 16 and stays on one line.
std::string UserConsentLocalization::BreakLongLabel(const std::string& text) {
    std::u16string label = Utf16Text::FromUtf8(text);
    size_t space = label.rfind(u' ');
    if (label.size() < LongLinkLabel || space == std::u16string::npos) return InvariantText::Trim(text);
    label[space] = u'\n';
    return Utf16Text::ToUtf8(label);
}

// "Terms\r\nof Use" becomes "Terms of Use". Going byte by byte is enough, since neither character
// occurs inside a multi-byte UTF-8 sequence.
std::string UserConsentLocalization::OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        if (c != '\r') line += c == '\n' ? ' ' : c;
    return InvariantText::Trim(line);
}

std::string UserConsentLocalization::ArabicDescription(const std::string& description,
                                                       const std::string& companyName) const {
    std::u16string text = ArabicFixer::Fix(
        Utf16Text::FromUtf8(ReplaceAll(description, UserConsentLanguage::PlaceholderCompany, companyName)),
        true);
    const std::u16string name = Utf16Text::FromUtf8(companyName);
    // A line feed before the character before `anchor`, or at the very start when the anchor is first.
    auto breakBefore = [&](size_t anchor) {
        // In "ab Name" with the anchor at 3, the line feed goes in at 2, so the space moves to the
        // new line along with the name.
        if (anchor != std::u16string::npos) text.insert(anchor == 0 ? 0 : anchor - 1, 1, u'\n');
    };
    // The name and the words around it get lines of their own; an anchor that is missing breaks nothing.
    if (!name.empty()) breakBefore(text.find(name.front()));
    if (name.size() >= ArabicLongCompanyName) {
        size_t last = text.rfind(name.back());
        if (last != std::u16string::npos) text.insert(last + 1, 1, u'\n');
    }
    // Searched only now, because the insertions above shift positions and an index taken earlier
    // would be out of date.
    breakBefore(text.find(kTah));
    // The shaped text runs right to left, so its first line is the last one read.
    std::vector<std::u16string> lines = SplitLines(text);
    // Each line gets a line feed, the last included: "one\ntwo" becomes "two\none\n".
    std::u16string out;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        out += *line + u'\n';
    return Utf16Text::ToUtf8(out);
}

std::string UserConsentLocalization::HebrewDescription(const std::string& companyName) const {
    // One character stands for the name while a line is reversed, so the name can move but its
    // letters cannot be turned around.
    const std::string marked = ReplaceAll(BuiltInHebrewDescription, UserConsentLanguage::PlaceholderCompany,
                                          Utf16Text::ToUtf8(std::u16string(1, kNameMark)));
    const std::u16string name = Utf16Text::FromUtf8(companyName);
    std::u16string out;
    // Each line in visual order, the lines kept top to bottom and the (Latin) name kept as it reads.
    for (const std::u16string& line : SplitLines(Utf16Text::FromUtf8(marked))) {
        if (!out.empty()) out += u'\n';
        for (char16_t c : TextRtlConverter::SwitchRTL(line)) {
            if (c == kNameMark)
                out += name;
            else
                out += c;
        }
    }
    return Utf16Text::ToUtf8(out);
}

std::string UserConsentLocalization::GetGDPRHeaderLocalized(bool) const {
    return Converted(Current().GDPRHeader);
}

std::string UserConsentLocalization::GetGDPRDescriptionLocalized(const std::string& companyName, bool) const {
    const UserConsentLanguage& entry = Current();
    switch (ScriptOf(entry)) {
    case Script::Hebrew:
        return HebrewDescription(companyName);
    case Script::Arabic:
        return ArabicDescription(entry.GDPRDescription, companyName);
    case Script::Plain:
        break;
    }
    // Trimming follows the replacement, so an empty company name at the start of the text leaves
    // no leading space.
    return InvariantText::Trim(
        ReplaceAll(entry.GDPRDescription, UserConsentLanguage::PlaceholderCompany, companyName));
}

std::string UserConsentLocalization::GetGDPRTermsButtonTextLocalized(bool) const {
    return BreakLongLabel(Converted(Current().GDPRTermsButton));
}

std::string UserConsentLocalization::GetGDPRPrivacyButtonTextLocalized(bool) const {
    return BreakLongLabel(Converted(Current().GDPRPrivacyButton));
}

std::string UserConsentLocalization::GetAcceptText(bool) const {
    return InvariantText::Trim(Converted(Current().GDPRAcceptButton));
}

std::string UserConsentLocalization::GetPrivacySettingsText() const {
    return ConvertedOr(Current().PrivacySettingsTitle, UserConsentLanguage::DefaultPrivacySettingsTitle);
}

std::string UserConsentLocalization::GetTermsLinkText() const {
    return OneLine(Converted(Current().GDPRTermsButton));
}

std::string UserConsentLocalization::GetPrivacyLinkText() const {
    return OneLine(Converted(Current().GDPRPrivacyButton));
}

std::string UserConsentLocalization::GetConsentSettingsButtonText() const {
    return ConvertedOr(Current().ConsentSettingsButton, UserConsentLanguage::DefaultConsentSettingsButton);
}

std::string UserConsentLocalization::GetDataCollectionToggleText() const {
    return ConvertedOr(Current().DataCollectionToggle, UserConsentLanguage::DefaultDataCollectionToggle);
}

std::string UserConsentLocalization::GetBackButtonText() const {
    return ConvertedOr(Current().BackButton, UserConsentLanguage::DefaultBackButton);
}

std::string UserConsentLocalization::GetPrivacySettingsPlainText() const {
    const std::string& title = Current().PrivacySettingsTitle;
    return InvariantText::IsBlank(title) ? UserConsentLanguage::DefaultPrivacySettingsTitle
                                         : InvariantText::Trim(title);
}

std::vector<eng::DataIssue> UserConsentLocalization::CheckData(const eng::AssetDatabase& /*assets*/) const {
    std::vector<eng::DataIssue> issues;
    for (size_t i = 0; i < localizations.size(); ++i)
        if (InvariantText::IsBlank(localizations[i].languageIso))
            issues.push_back({"localizations[" + std::to_string(i) + "].languageIso",
                              "set it to the entry's language code (\"en-US\", \"ar\")"});
    // Uses FindIndex like the fallback in OnEnable, so an entry such as "en-GB" satisfies it too,
    // through its language part.
    if (FindIndex(InvariantText::ToLower(EnglishIso)) < 0)
        issues.push_back({"localizations", "add an English entry (\"en-US\"): it is the fallback language"});
    return issues;
}

// OnEnable overwrites the last two fields, so stored values for them last only until it runs.
ENG_REFLECT(UserConsentLocalization, eng::ConfigAsset) {
    ENG_FIELD(localizations);
    ENG_FIELD(currentLanguage);
    ENG_FIELD(currentLanguageIndex);
}

} // namespace game
