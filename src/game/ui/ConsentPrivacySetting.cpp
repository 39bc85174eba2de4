#include "game/ui/ConsentPrivacySetting.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consent/UserConsentManager.h"

namespace game {

void ConsentPrivacySetting::Start() {
    if (!eng::ReportDataIssues(*this)) return; // no button to open the window with: stay idle
    if (eng::Button* form = PrivacyBtn.Get()) form->GetGameObject()->SetActive(false);
    ConcentBtn->onClick.AddListener(eng::WeakCallback(this, &ConsentPrivacySetting::ConcentShow));
    ApplyLabel();
}

std::vector<eng::DataIssue> ConsentPrivacySetting::CheckData() const {
    if (ConcentBtn) return {};
    return {{"ConcentBtn", "set it to the button that opens the privacy settings window"}};
}

void ConsentPrivacySetting::ApplyLabel() {
    eng::Text* label = ConcentBtn->GetGameObject()->GetComponentInChildren<eng::Text>(true);
    if (!label) return; // nothing to write on: the button keeps its look
    // Never larger than designed; a longer translation may shrink it to half.
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = label->fontSize;
    label->resizeTextMinSize = std::min(label->resizeTextMinSize, label->fontSize / 2);
    label->SetText(UserConsentManager::Instance()->GetPrivacySettingsButtonText());
}

void ConsentPrivacySetting::ConcentShow() { UserConsentManager::Instance()->ShowPrivacySettings(""); }

void ConsentPrivacySetting::PrivacyShow() { UserConsentManager::Instance()->ShowCmpFromSettings(); }

ENG_REFLECT(ConsentPrivacySetting, eng::Component) {
    ENG_FIELD(ConcentBtn);
    ENG_FIELD(PrivacyBtn);
    // Connected to nothing in the shipped scenes; a scene may wire it to a button of its own.
    ENG_METHOD(PrivacyShow);
}

} // namespace game
