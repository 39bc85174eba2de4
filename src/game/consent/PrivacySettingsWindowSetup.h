#pragma once
// What the consent manager hands the privacy settings window: texts, logos,
// which rows to show, the links and the callbacks the window calls (it never
// touches the saved consent itself).

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Task.h"
#include "engine/ui/Sprite.h"
#include "game/consent/PrivacySettingsTexts.h"

namespace game {

struct PrivacySettingsWindowSetup {
    PrivacySettingsTexts Texts;
    eng::Ref<eng::Sprite> CompanyLogo;
    eng::Ref<eng::Sprite> SecondLogo;
    // Show the consent-settings button.
    bool IsCmpAvailable = false;
    // Show the data-collection switch.
    bool IsDataCollectionAvailable = true;
    // The current GDPR consent.
    std::function<bool()> GetConsent;
    // Grant (true) or revoke (false) the GDPR consent.
    std::function<void(bool)> SetConsent;
    std::string TermsLink;
    std::string PrivacyLink;
    // Opens a link; the platform's URL opener when empty.
    std::function<void(const std::string&)> OpenUrl;
    // Opens the consent platform's privacy options form; completes when it has closed.
    std::function<eng::Task<void>()> OpenCmp;
    // The window has closed.
    std::function<void()> OnClose;
};

} // namespace game
