#pragma once
// UserConsentLocalization: the texts asset of the consent windows, loaded by
// the name "UserConsentLocalization": one entry per language. When loaded it
// picks the entry of the device language (English when none matches); every
// getter then answers with that entry's text prepared for display: trimmed,
// the company name put into the description, the privacy settings window's
// blank texts replaced by their English fallbacks. Each getter looks the
// entry up again by currentLanguage and throws std::out_of_range when the
// asset has none for it (no entry for the language and no English one).

#include <string>
#include <vector>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "game/consent/UserConsentLanguage.h"

namespace game {

class UserConsentLocalization : public eng::ConfigAsset {
    ENG_TYPE(UserConsentLocalization)
public:
    static constexpr const char* EnglishIso = "en-US";

    std::vector<UserConsentLanguage> localizations;
    // The language code in use.
    std::string currentLanguage;
    // The index of the entry found when the asset was loaded.
    int currentLanguageIndex = -1;

    // Picks the device language's entry, else English (logged as an error). The consent manager calls it
    // once it has loaded the asset.
    void OnEnable();
    // Switches to the entry of `code` (exactly, else by its language part).
    void SetLanguage(const std::string& code);
    // The device language code in lower case ("en-us"), detected anew on every call.
    std::string GetCurrentLanguage() const;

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
    // Labels of 18 characters or more with a space break at their last space.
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
    // The privacy settings title for the game's own settings button.
    std::string GetPrivacySettingsPlainText() const;

    // Every entry has a language code, and one is English (the fallback).
    std::vector<eng::DataIssue> CheckData(const eng::AssetDatabase& assets) const override;

private:
    // The index of the entry for `code`, or -1.
    int FindIndex(const std::string& code) const;
    // The current entry; throws std::out_of_range without one.
    const UserConsentLanguage& Current() const;
    static std::string OrFallback(const std::string& text, const char* fallback);
    static std::string BreakLongLabel(const std::string& text);
    static std::string OneLine(const std::string& text);
};

} // namespace game
