#include "game/consent/GDPRWindowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Line feeds become single spaces between the trimmed pieces.
std::string OneLine(const std::string& text) {
    std::string out, piece;
    auto flush = [&] {
        size_t b = piece.find_first_not_of(" \t\r");
        size_t e = piece.find_last_not_of(" \t\r");
        if (!out.empty() || b != std::string::npos) out += out.empty() ? "" : " ";
        if (b != std::string::npos) out += piece.substr(b, e - b + 1);
        piece.clear();
    };
    for (char c : text) {
        if (c == '\n')
            flush();
        else
            piece += c;
    }
    flush();
    return out;
}

void SetLabel(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

void GDPRWindowController::Initialize(std::function<void(bool)> onClose, const std::string& headerText,
                                      const std::string& mainText, const std::string& termsButton,
                                      const std::string& privacyButton, const std::string& linkTerms,
                                      const std::string& linkPrivacy, const std::string& accept,
                                      bool /*isHindi*/, bool /*goesOverflow*/, bool /*isThai*/,
                                      bool /*isArabic*/, const std::string& /*companyName*/,
                                      eng::Sprite* companyLogo, eng::Sprite* /*secondLogo*/,
                                      const std::string& /*iso*/, bool canClose) {
    _onClose = std::move(onClose);
    _isClosed = false;
    _isClosing = false;
    _accepted = false;
    _canClose = canClose;
    if (_closeButton) {
        _closeButton->GetGameObject()->SetActive(_canClose);
        _closeButton->onClick.RemoveAllListeners();
        if (_canClose)
            _closeButton->onClick.AddListener(
                eng::WeakCallback(this, &GDPRWindowController::CloseOnNextFrame));
    }
    SetLabel(_headerText, headerText);
    SetLabel(_gdprText, mainText);
    SetLabel(_termsText, OneLine(termsButton));
    SetLabel(_privacyText, OneLine(privacyButton));
    SetLabel(_acceptText, accept);
    if (_companyLogoImage) _companyLogoImage->SetSprite(companyLogo);
    if (_acceptButton)
        _acceptButton->onClick.AddListener(eng::WeakCallback(this, &GDPRWindowController::Accept));
    if (_privacyButton)
        _privacyButton->onClick.AddListener([linkPrivacy] { eng::Application::OpenURL(linkPrivacy); });
    if (_termsButton)
        _termsButton->onClick.AddListener([linkTerms] { eng::Application::OpenURL(linkTerms); });
}

void GDPRWindowController::Accept() {
    _accepted = true;
    Close();
}

void GDPRWindowController::Close() {
    if (_isClosed) return;
    _isClosed = true;
    std::function<void(bool)> onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose(_accepted);
}

void GDPRWindowController::CloseOnNextFrame() {
    if (_isClosed || _isClosing) return;
    _isClosing = true;
    StartCoroutine(CloseLater());
}

eng::Routine GDPRWindowController::CloseLater() {
    co_await eng::NextFrame{};
    Close();
}

void GDPRWindowController::OnDestroy() { Close(); }

void GDPRWindowController::AddOnClickListener(std::function<void()> listener) {
    if (_acceptButton) _acceptButton->onClick.AddListener(std::move(listener));
}

bool GDPRWindowController::IsCloseButtonShown() const {
    return _closeButton && _closeButton->GetGameObject()->ActiveSelf();
}

std::vector<eng::DataIssue> GDPRWindowController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_acceptButton)
        issues.push_back({"_acceptButton", "set it to the accept button: it is the only way out"});
    if (!_headerText) issues.push_back({"_headerText", "set it to the title label"});
    if (!_gdprText) issues.push_back({"_gdprText", "set it to the description label"});
    if (!_acceptText) issues.push_back({"_acceptText", "set it to the accept button's label"});
    return issues;
}

ENG_REFLECT(GDPRWindowController, eng::Component) {
    ENG_FIELD(_headerText);
    ENG_FIELD(_gdprText);
    ENG_FIELD(_termsText);
    ENG_FIELD(_privacyText);
    ENG_FIELD(_acceptText);
    ENG_FIELD(_acceptButton);
    ENG_FIELD(_termsButton);
    ENG_FIELD(_privacyButton);
    ENG_FIELD(_closeButton);
    ENG_FIELD(_companyLogoImage);
    ENG_METHOD(Accept);
    ENG_METHOD(Close);
}

} // namespace game
