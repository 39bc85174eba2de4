#pragma once
// UserConsentLocalization: the texts asset of the consent windows, loaded by
// the name "UserConsentLocalization": one entry per language. When loaded it
// picks the entry of the device language (English when none matches); every
// getter then answers with that entry's text prepared for a plain
// left-to-right renderer: trimmed, the company name put into the
// description, long GDPR link labels broken at their last space, blank texts
// of the privacy settings window replaced by their English fallbacks, and
// Arabic shaped and Hebrew put into visual order (Hebrew takes a built-in
// description). Each getter looks the entry up again by currentLanguage; an
// asset with no entry at all answers blank texts (and fallbacks).

#include <string>
#include <vector>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "game/consent/UserConsentLanguage.h"

namespace game {

class UserConsentLocalization : public eng::ConfigAsset {
    ENG_TYPE(UserConsentLocalization)
public:
    static constexpr const char* ResourceName = "UserConsentLocalization";
    static constexpr const char* EnglishIso = "en-US";
    // A company name of this many characters or more gets a line of its own in the Arabic description.
    static constexpr size_t ArabicLongCompanyName = 12;
    // A GDPR link label of this many characters or more is broken at its last space.
    static constexpr size_t LongLinkLabel = 18;

    std::vector<UserConsentLanguage> localizations;
    // The language code in use.
    std::string currentLanguage;
    // The index of the entry found when the asset was loaded.
    int currentLanguageIndex = -1;

    // Loading
    // Picks the device language's entry, else English (logged as an error). The consent manager calls it
    // once it has loaded the asset.
    void OnEnable();
    // Switches to the entry of `code` (exactly, else by its language part); an unknown code keeps the
    // current entry, with an error logged.
    void SetLanguage(const std::string& code);
    // The device language code in lower case ("en-us"; "iw-il" for Hebrew), detected anew on every call.
    std::string GetCurrentLanguage() const;
    // The language code of a device locale (language "-" country, at most two parts, lower case).
    static std::string LanguageCodeOf(const std::string& language, const std::string& country);

    // Layout of the current language
    bool GetIsHindi() const;
    bool GetIsThai() const;
    bool GetIsArabic() const;
    // Arabic or Hebrew.
    bool GetIsRightToLeft() const;
    // Arabic or Hebrew: the description's lines are already broken and must not wrap.
    bool IsOverflowRequired() const;

    // GDPR window texts (the from-settings flag does not change them)
    std::string GetGDPRHeaderLocalized(bool fromSettings) const;
    std::string GetGDPRDescriptionLocalized(const std::string& companyName, bool fromSettings) const;
    std::string GetGDPRTermsButtonTextLocalized(bool fromSettings) const;
    std::string GetGDPRPrivacyButtonTextLocalized(bool fromSettings) const;
    std::string GetAcceptText(bool fromSettings) const;

    // Privacy settings window texts (blank ones fall back to English)
    std::string GetPrivacySettingsText() const;
    // The link labels on one line.
    std::string GetTermsLinkText() const;
    std::string GetPrivacyLinkText() const;
    std::string GetConsentSettingsButtonText() const;
    std::string GetDataCollectionToggleText() const;
    std::string GetBackButtonText() const;
    // The privacy settings title unconverted, for the game's own settings button.
    std::string GetPrivacySettingsPlainText() const;

    // Every entry has a language code, and one is English (the fallback).
    std::vector<eng::DataIssue> CheckData(const eng::AssetDatabase& assets) const override;

    // The description Hebrew shows instead of its entry's, in reading order ("<companyname>" inside).
    static const char* const BuiltInHebrewDescription;

private:
    enum class Script { Plain, Arabic, Hebrew };

    // The index of the entry for `code`, or -1.
    int FindIndex(const std::string& code) const;
    // The current entry (an empty one when the asset has none).
    const UserConsentLanguage& Current() const;
    Script ScriptOf(const UserConsentLanguage& entry) const;
    // A GDPR window text: shaped or reversed as stored, else trimmed.
    std::string Converted(const std::string& text) const;
    // A privacy settings window text: its fallback when blank, else trimmed and converted.
    std::string ConvertedOr(const std::string& text, const char* fallback) const;
    std::string ArabicDescription(const std::string& description, const std::string& companyName) const;
    std::string HebrewDescription(const std::string& companyName) const;
    static std::string BreakLongLabel(const std::string& text);
    static std::string OneLine(const std::string& text);
};

} // namespace game
