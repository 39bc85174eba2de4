#include "game/consent/UserConsentLocalization.h"

#include <stdexcept>

#include "engine/platform/Application.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/text/InvariantText.h"

namespace game {

namespace {

std::string LanguagePart(const std::string& code) { return code.substr(0, code.find('-')); }

} // namespace

void UserConsentLocalization::OnEnable() {
    currentLanguage = GetCurrentLanguage();
    currentLanguageIndex = FindIndex(currentLanguage);
    if (currentLanguageIndex >= 0) return;
    ConsentLog::LogError("Can't find language with iso " + currentLanguage + "!");
    currentLanguage = EnglishIso;
    currentLanguageIndex = FindIndex(InvariantText::ToLower(EnglishIso));
}

void UserConsentLocalization::SetLanguage(const std::string& code) {
    int index = FindIndex(InvariantText::ToLower(code));
    if (index < 0) throw std::out_of_range("no consent texts for the language '" + code + "'");
    currentLanguage = localizations[size_t(index)].languageIso;
}

std::string UserConsentLocalization::GetCurrentLanguage() const {
    eng::DeviceLocaleInfo locale = eng::Application::DeviceLocale();
    std::string code = locale.language.empty() ? std::string() : locale.language + "-" + locale.country;
    code = InvariantText::ToLower(code);
    ConsentLog::Log("Lang ISO " + code);
    return code;
}

int UserConsentLocalization::FindIndex(const std::string& code) const {
    for (size_t i = 0; i < localizations.size(); ++i)
        if (InvariantText::ToLower(localizations[i].languageIso) == code) return int(i);
    const std::string language = LanguagePart(code);
    for (size_t i = 0; i < localizations.size(); ++i)
        if (LanguagePart(localizations[i].languageIso) == language) return int(i);
    return -1;
}

const UserConsentLanguage& UserConsentLocalization::Current() const {
    int index = FindIndex(InvariantText::ToLower(currentLanguage));
    if (index < 0) throw std::out_of_range("no consent texts for the language '" + currentLanguage + "'");
    return localizations[size_t(index)];
}

bool UserConsentLocalization::GetIsHindi() const {
    return Current().languageIso == UserConsentLanguage::HindiIso;
}
bool UserConsentLocalization::GetIsThai() const {
    return Current().languageIso == UserConsentLanguage::ThaiIso;
}
bool UserConsentLocalization::GetIsArabic() const {
    return Current().languageIso == UserConsentLanguage::ArabicIso;
}
bool UserConsentLocalization::GetIsRightToLeft() const {
    return GetIsArabic() || Current().languageIso == UserConsentLanguage::HebrewIso;
}
bool UserConsentLocalization::IsOverflowRequired() const { return GetIsRightToLeft(); }

std::string UserConsentLocalization::OrFallback(const std::string& text, const char* fallback) {
    return InvariantText::IsBlank(text) ? std::string(fallback) : InvariantText::Trim(text);
}

std::string UserConsentLocalization::BreakLongLabel(const std::string& text) {
    size_t space = text.rfind(' ');
    if (text.size() < 18 || space == std::string::npos) return InvariantText::Trim(text);
    std::string broken = text;
    broken[space] = '\n';
    return broken;
}

std::string UserConsentLocalization::OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        if (c != '\r') line += c == '\n' ? ' ' : c;
    return InvariantText::Trim(line);
}

std::string UserConsentLocalization::GetGDPRHeaderLocalized(bool) const {
    return InvariantText::Trim(Current().GDPRHeader);
}

std::string UserConsentLocalization::GetGDPRDescriptionLocalized(const std::string& companyName, bool) const {
    std::string text = Current().GDPRDescription;
    const std::string placeholder = UserConsentLanguage::PlaceholderCompany;
    for (size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += companyName.size())
        text.replace(at, placeholder.size(), companyName);
    return InvariantText::Trim(text);
}

std::string UserConsentLocalization::GetGDPRTermsButtonTextLocalized(bool) const {
    return BreakLongLabel(InvariantText::Trim(Current().GDPRTermsButton));
}

std::string UserConsentLocalization::GetGDPRPrivacyButtonTextLocalized(bool) const {
    return BreakLongLabel(InvariantText::Trim(Current().GDPRPrivacyButton));
}

std::string UserConsentLocalization::GetAcceptText(bool) const {
    return InvariantText::Trim(Current().GDPRAcceptButton);
}

std::string UserConsentLocalization::GetPrivacySettingsText() const {
    return OrFallback(Current().PrivacySettingsTitle, UserConsentLanguage::DefaultPrivacySettingsTitle);
}

std::string UserConsentLocalization::GetTermsLinkText() const { return OneLine(Current().GDPRTermsButton); }

std::string UserConsentLocalization::GetPrivacyLinkText() const {
    return OneLine(Current().GDPRPrivacyButton);
}

std::string UserConsentLocalization::GetConsentSettingsButtonText() const {
    return OrFallback(Current().ConsentSettingsButton, UserConsentLanguage::DefaultConsentSettingsButton);
}

std::string UserConsentLocalization::GetDataCollectionToggleText() const {
    return OrFallback(Current().DataCollectionToggle, UserConsentLanguage::DefaultDataCollectionToggle);
}

std::string UserConsentLocalization::GetBackButtonText() const {
    return OrFallback(Current().BackButton, UserConsentLanguage::DefaultBackButton);
}

std::string UserConsentLocalization::GetPrivacySettingsPlainText() const {
    return OrFallback(Current().PrivacySettingsTitle, UserConsentLanguage::DefaultPrivacySettingsTitle);
}

std::vector<eng::DataIssue> UserConsentLocalization::CheckData(const eng::AssetDatabase& /*assets*/) const {
    std::vector<eng::DataIssue> issues;
    for (size_t i = 0; i < localizations.size(); ++i)
        if (InvariantText::IsBlank(localizations[i].languageIso))
            issues.push_back({"localizations[" + std::to_string(i) + "].languageIso",
                              "set it to the entry's language code (\"en-US\", \"ar\")"});
    if (FindIndex(InvariantText::ToLower(EnglishIso)) < 0)
        issues.push_back({"localizations", "add an English entry (\"en-US\"): it is the fallback language"});
    return issues;
}

ENG_REFLECT(UserConsentLanguage, eng::Record) {
    ENG_FIELD(languageIso);
    ENG_FIELD(GDPRHeader);
    ENG_FIELD(GDPRDescription);
    ENG_FIELD(GDPRTermsButton);
    ENG_FIELD(GDPRPrivacyButton);
    ENG_FIELD(GDPRAcceptButton);
    ENG_FIELD(PrivacySettingsTitle);
    ENG_FIELD(ConsentSettingsButton);
    ENG_FIELD(DataCollectionToggle);
    ENG_FIELD(BackButton);
}

ENG_REFLECT(UserConsentLocalization, eng::ConfigAsset) {
    ENG_FIELD(localizations);
    ENG_FIELD(currentLanguage);
    ENG_FIELD(currentLanguageIndex);
}

} // namespace game
