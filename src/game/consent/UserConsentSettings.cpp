/*
 * Guards the settings asset at three points: a static registration makes the resource required,
 * CheckData lists what is unset or wrong in a loaded asset, and CheckSteps throws on a bad step
 * list. The last two share StepListProblem, so they give the same message for the same list. The
 * reflection block at the end names the fields to the engine.
 */
#include "game/consent/UserConsentSettings.h"

#include <stdexcept>

#include "engine/data/AssetChecker.h"
#include "engine/data/AssetDatabase.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/steps/CmpStep.h"
#include "game/consent/steps/GdprStep.h"
#include "game/consent/text/InvariantText.h"

namespace game {

namespace {

// Also runs while globals are initialised, for settingsRequired, so ConsentLog::Prefix must be
// usable by then.
std::string Prefixed(const char* text) { return std::string(ConsentLog::Prefix) + text; }

// Without it the consent manager cannot be created.
const bool settingsRequired =
    eng::AssetChecker::Require(std::string("resources/") + UserConsentSettings::ResourceName + ".json",
                               Prefixed("Can't find User Consent Settings under Resources folder!"));

} // namespace

// Gathers flags in one pass, then tests them in message order, so only the first broken rule is
// returned. An empty entry matches no cast but still takes up its index: with one at 0 and a GDPR
// step at 1, the GDPR step does not count as first.
std::string UserConsentSettings::StepListProblem() const {
    bool gdprFound = false, gdprFirst = false, cmpFound = false, cmpAfterGdpr = false, attFound = false,
         attAfterCmp = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        BaseStep* step = steps[i].Get();
        if (dynamic_cast<GdprStep*>(step)) {
            gdprFound = true;
            if (i == 0) gdprFirst = true;
        } else if (dynamic_cast<CmpStep*>(step)) {
            cmpFound = true;
            if (gdprFirst) cmpAfterGdpr = true;
        } else if (dynamic_cast<AttStep*>(step)) {
            attFound = true;
            // Needs a CMP step earlier in the pass: GDPR, ATT, CMP leaves this false, while GDPR,
            // CMP, ATT sets it. Other steps may stand between them.
            if (cmpFound) attAfterCmp = true;
        }
    }
    if (!gdprFound) return Prefixed("GDPR step is required!");
    if (!gdprFirst) return Prefixed("GDPR step should be first!");
    if (!cmpFound) return Prefixed("CMP step is required!");
    if (!cmpAfterGdpr) return Prefixed("CMP step should be after GDPR step!");
    if (!attFound) return Prefixed("ATT step is required for IOS 14.5+!");
    if (!attAfterCmp) return Prefixed("ATT step should be after CMP step!");
    return {};
}

void UserConsentSettings::CheckSteps() const {
    if (std::string problem = StepListProblem(); !problem.empty()) throw std::runtime_error(problem);
}

eng::Prefab* UserConsentSettings::PrivacySettingsPrefab() const {
    if (privacySettingsPrefab) return privacySettingsPrefab.Get();
    // Looked up in the current database on each call; the result is not stored in the field.
    return eng::AssetDatabase::Current().LoadResource<eng::Prefab>(PrivacySettingsResourceName);
}

std::vector<eng::DataIssue> UserConsentSettings::CheckData(const eng::AssetDatabase& /*assets*/) const {
    std::vector<eng::DataIssue> issues;
    // Collected rather than thrown, so the checks below still run and one pass reports them
    // together.
    if (std::string problem = StepListProblem(); !problem.empty()) issues.push_back({"steps", problem});
    for (size_t i = 0; i < steps.size(); ++i)
        if (!steps[i])
            issues.push_back(
                {"steps[" + std::to_string(i) + "]", "set it to a step asset or remove the entry"});
    if (!popupPrefab) issues.push_back({"popupPrefab", "set it to the GDPR window template"});
    if (InvariantText::IsBlank(companyName))
        issues.push_back({"companyName",
                          "set it to the company's name: the GDPR window's description and its "
                          "Hindi block show it"});
    if (!initStep) issues.push_back({"initStep", "set it to the init step asset: every flow starts it"});
    if (!settingsCmpStep)
        issues.push_back(
            {"settingsCmpStep", "set it to the settings CMP step asset the privacy settings open"});
    if (!prewarmedAttZrtStep)
        issues.push_back({"prewarmedAttZrtStep", "set it to the prewarmed ATT step asset ShowAtt runs"});
    // An empty privacySettingsPrefab is not reported, because PrivacySettingsPrefab falls back to
    // the named resource.
    return issues;
}

ENG_REFLECT(UserConsentSettings, eng::ConfigAsset) {
    ENG_FIELD(termsLink);
    ENG_FIELD(privacyLink);
    ENG_FIELD(termsLinkIos);
    ENG_FIELD(privacyLinkIos);
    ENG_FIELD(companyName);
    ENG_FIELD(companyLogo);
    ENG_FIELD(companyNameIos);
    ENG_FIELD(companyLogoIos);
    ENG_FIELD(TermsPrivacyVersion);
    ENG_FIELD(secondLogo);
    ENG_FIELD(popupPrefab);
    ENG_FIELD(privacySettingsPrefab);
    ENG_FIELD(initStep);
    ENG_FIELD(prewarmedAttZrtStep);
    ENG_FIELD(settingsCmpStep);
    ENG_FIELD(steps);
}

} // namespace game
