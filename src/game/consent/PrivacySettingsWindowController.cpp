#include "game/consent/PrivacySettingsWindowController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/consent/ConsentLog.h"

namespace game {

namespace {
void SetLabel(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}
} // namespace

void PrivacySettingsWindowController::Initialize(std::shared_ptr<const PrivacySettingsWindowSetup> setup) {
    if (!setup) throw std::invalid_argument("setup");
    _setup = std::move(setup);
    _isClosed = false;
    _isClosing = false;
    const PrivacySettingsTexts& texts = _setup->Texts;
    SetLabel(_titleText, texts.Title);
    SetLabel(_termsText, texts.Terms);
    SetLabel(_privacyText, texts.Privacy);
    SetLabel(_consentSettingsText, texts.ConsentSettings);
    SetLabel(_dataCollectionText, texts.DataCollection);
    SetLabel(_backText, texts.Back);
    if (_consentSettingsButton) _consentSettingsButton->GetGameObject()->SetActive(_setup->IsCmpAvailable);
    if (_dataCollectionToggle)
        _dataCollectionToggle->GetGameObject()->SetActive(_setup->IsDataCollectionAvailable);
    auto replace = [](const eng::Ref<eng::Button>& button, std::function<void()> fn) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(fn));
    };
    replace(_termsButton, eng::WeakCallback(this, [](PrivacySettingsWindowController& self) {
                self.OpenLink(self._setup->TermsLink);
            }));
    replace(_privacyButton, eng::WeakCallback(this, [](PrivacySettingsWindowController& self) {
                self.OpenLink(self._setup->PrivacyLink);
            }));
    replace(_consentSettingsButton, eng::WeakCallback(this, &PrivacySettingsWindowController::OpenCmp));
    replace(_backButton, eng::WeakCallback(this, &PrivacySettingsWindowController::CloseOnNextFrame));
    if (_dataCollectionToggle) {
        _dataCollectionToggle->onValueChanged.RemoveAllListeners();
        _dataCollectionToggle->SetIsOnWithoutNotify(_setup->GetConsent && _setup->GetConsent());
        _dataCollectionToggle->onValueChanged.AddListener(
            eng::WeakCallback(this, &PrivacySettingsWindowController::OnToggleChanged));
    }
}

void PrivacySettingsWindowController::OnToggleChanged(bool isOn) {
    if (!_setup) return;
    if (_setup->SetConsent) _setup->SetConsent(isOn);
    // Refused or failed: the switch goes back.
    if (_setup->GetConsent && _setup->GetConsent() != isOn) RefreshConsent();
}

void PrivacySettingsWindowController::RefreshConsent() {
    if (!_setup || !_setup->GetConsent || !_dataCollectionToggle) return;
    const bool consent = _setup->GetConsent();
    if (consent != _dataCollectionToggle->IsOn()) _dataCollectionToggle->SetIsOnWithoutNotify(consent);
}

void PrivacySettingsWindowController::OpenLink(const std::string& url) const {
    if (_isClosed || url.empty()) return;
    if (_setup && _setup->OpenUrl)
        _setup->OpenUrl(url);
    else
        eng::Application::OpenURL(url);
}

void PrivacySettingsWindowController::OpenCmp() {
    if (_isBusy || _isClosed || !_setup || !_setup->OpenCmp) return;
    StartCoroutine(RunCmp());
}

eng::Routine PrivacySettingsWindowController::RunCmp() {
    _isBusy = true;
    try {
        co_await _setup->OpenCmp();
    } catch (const std::exception& e) {
        ConsentLog::LogError(std::string("Privacy settings: the CMP failed: ") + e.what());
    }
    _isBusy = false;
}

void PrivacySettingsWindowController::CloseOnNextFrame() {
    if (_isClosed || _isClosing) return;
    _isClosing = true;
    StartCoroutine(CloseLater());
}

eng::Routine PrivacySettingsWindowController::CloseLater() {
    co_await eng::NextFrame{};
    Close();
}

void PrivacySettingsWindowController::Close() {
    if (_isClosed) return;
    _isClosed = true;
    if (_setup && _setup->OnClose) _setup->OnClose();
}

void PrivacySettingsWindowController::OnDestroy() { Close(); }

std::vector<eng::DataIssue> PrivacySettingsWindowController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_backButton) issues.push_back({"_backButton", "set it to the back button: it is the way out"});
    if (!_dataCollectionToggle)
        issues.push_back({"_dataCollectionToggle", "set it to the data-collection switch"});
    return issues;
}

ENG_REFLECT(PrivacySettingsWindowController, eng::Component) {
    ENG_FIELD(_titleText);
    ENG_FIELD(_termsText);
    ENG_FIELD(_privacyText);
    ENG_FIELD(_consentSettingsText);
    ENG_FIELD(_dataCollectionText);
    ENG_FIELD(_backText);
    ENG_FIELD(_termsButton);
    ENG_FIELD(_privacyButton);
    ENG_FIELD(_consentSettingsButton);
    ENG_FIELD(_backButton);
    ENG_FIELD(_dataCollectionToggle);
    ENG_METHOD(Close);
}

} // namespace game
