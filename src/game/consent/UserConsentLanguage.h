#pragma once
// UserConsentLanguage: the consent windows' texts in one language (an entry
// of the texts asset UserConsentLocalization). Texts may be blank.

#include <string>

#include "engine/data/Reflection.h"

namespace game {

struct UserConsentLanguage : eng::Record {
    ENG_TYPE(UserConsentLanguage)
public:
    // Where the company name goes in GDPRDescription.
    static constexpr const char* PlaceholderCompany = "<companyname>";
    // Language codes of the special layouts.
    static constexpr const char* ArabicIso = "ar";
    static constexpr const char* HindiIso = "hi";
    static constexpr const char* ThaiIso = "th";
    static constexpr const char* HebrewIso = "iw-IL";
    // What the privacy settings window shows for a blank text.
    static constexpr const char* DefaultPrivacySettingsTitle = "Privacy Settings";
    static constexpr const char* DefaultConsentSettingsButton = "Consent Settings";
    static constexpr const char* DefaultDataCollectionToggle = "Allow data collection";
    static constexpr const char* DefaultBackButton = "Back";

    // A language code, optionally followed by "-" and a country code ("ar", "iw-IL").
    std::string languageIso;
    std::string GDPRHeader;
    std::string GDPRDescription;
    std::string GDPRTermsButton;
    std::string GDPRPrivacyButton;
    std::string GDPRAcceptButton;
    std::string PrivacySettingsTitle;
    std::string ConsentSettingsButton;
    std::string DataCollectionToggle;
    std::string BackButton;
};

} // namespace game
