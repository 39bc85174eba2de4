#pragma once
// UserConsentSettings: the consent library's settings asset, loaded by the
// name "UserConsentSettings": the links and company shown in both windows,
// the window templates, the three single steps and the ordered steps of the
// flow. CheckSteps states what the list must hold; `--check-assets` reports
// the same (and a missing settings asset) before the game runs.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Sprite.h"
#include "game/consent/steps/BaseStep.h"
#include "game/consent/steps/InitStep.h"
#include "game/consent/steps/PrewarmedAttStep.h"
#include "game/consent/steps/SettingsCmpStep.h"

namespace game {

class UserConsentSettings : public eng::ConfigAsset {
    ENG_TYPE(UserConsentSettings)
public:
    static constexpr const char* ResourceName = "UserConsentSettings";
    // The resource loaded when privacySettingsPrefab is empty.
    static constexpr const char* PrivacySettingsResourceName = "PrivacySettingsWindow";

    std::string termsLink;
    std::string privacyLink;
    // The other platform's links; not read here.
    std::string termsLinkIos;
    std::string privacyLinkIos;
    // Put into the GDPR text.
    std::string companyName;
    eng::Ref<eng::Sprite> companyLogo;
    // The other platform's company; not read here.
    std::string companyNameIos;
    eng::Ref<eng::Sprite> companyLogoIos;
    // Not read by the flow, which takes the version from the remote configuration.
    std::string TermsPrivacyVersion = "1.0";
    eng::Ref<eng::Sprite> secondLogo;
    // The GDPR window template (its root carries GDPRWindowController).
    eng::Ref<eng::Prefab> popupPrefab;
    // The privacy settings window template; the resource "PrivacySettingsWindow" when empty.
    eng::Ref<eng::Prefab> privacySettingsPrefab;
    eng::Ref<InitStep> initStep;
    eng::Ref<PrewarmedAttStep> prewarmedAttZrtStep;
    eng::Ref<SettingsCmpStep> settingsCmpStep;
    // The flow's steps in order.
    std::vector<eng::Ref<BaseStep>> steps;

    // Throws std::runtime_error with the first rule the step list breaks (a GDPR step first, a CMP step
    // after it, an ATT step after that).
    void CheckSteps() const;
    // The privacy settings window template to use (nullptr when there is none).
    eng::Prefab* PrivacySettingsPrefab() const;

    // The step list's rule and the templates and single steps the manager needs.
    std::vector<eng::DataIssue> CheckData(const eng::AssetDatabase& assets) const override;

private:
    // The message of the first rule the step list breaks, or empty.
    std::string StepListProblem() const;
};

} // namespace game
