/*
 * Runs one showing of the consent window from set-up to answer. Initialize resets the state, hides
 * the window and starts a routine that applies fonts, texts and click handlers, waits, reveals the
 * window and turns on navigation. Accepting, the close button, the cancel input and destruction
 * all end in Close, where _isClosed lets only the first one through to the callback. The Layout
 * value carries the caller's arguments across the frames of that routine.
 */
#include "game/consent/GDPRWindowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/consent/ConsentWindowEventSystem.h"
#include "game/consent/GDPRWindowNavigation.h"
#include "game/consent/HeaderBlockController.h"
#include "game/consent/HindiBlockController.h"
#include "game/consent/text/InvariantText.h"
#include "game/consent/text/UnicodeToKruti.h"
#include "game/consent/text/Utf16Text.h"

namespace game {

namespace {

// The link outlines of the scripts that draw thin (Hindi, Thai, Arabic).
const eng::Vector2 kLinkOutlineDistance{0.3f, -0.3f};
// The alpha of 128 / 255 makes the link outline about half transparent, while the accept outline
// below is opaque.
constexpr eng::Color kLinkOutlineColor{27 / 255.0f, 81 / 255.0f, 232 / 255.0f, 128 / 255.0f};
const eng::Vector2 kAcceptOutlineDistance{1, -1};
constexpr eng::Color kAcceptOutlineColor{56 / 255.0f, 165 / 255.0f, 36 / 255.0f, 1};
// The sizes named Max are upper bounds for labels that fit their own text size; the link size is
// set as a fixed font size.
constexpr int kThaiTitleMaxSize = 80;
constexpr int kThaiDescriptionMaxSize = 60;
constexpr int kThaiLinkSize = 80;
constexpr int kThaiAcceptMaxSize = 80;

// The pieces between line feeds, each trimmed, joined by single spaces.
std::string OneLine(const std::string& text) {
    // For example, "Terms\nof use" becomes "Terms of use". On the last piece end is npos, and
    // substr cuts the oversized length to what is left of the text.
    std::string line;
    size_t start = 0;
    for (size_t end;; start = end + 1) {
        end = text.find('\n', start);
        if (!line.empty()) line += ' ';
        line += InvariantText::Trim(std::string_view(text).substr(start, end - start));
        if (end == std::string::npos) return line;
    }
}

// The converter works on UTF-16, hence the step there and back. Its result is meant for the legacy
// Hindi font, so a label given this text must also get that font in ApplyFonts.
std::string ToLegacyHindi(const std::string& text) {
    return Utf16Text::ToUtf8(UnicodeToKruti::Convert(Utf16Text::FromUtf8(text)));
}

void SetLabel(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetFont(const eng::Ref<eng::Text>& label, const eng::Ref<eng::Font>& font) {
    if (label && font) label->SetFont(font.Get());
}

void SetOutline(const eng::Ref<eng::Outline>& outline, eng::Vector2 distance, eng::Color color) {
    if (!outline) return;
    outline->SetEffectDistance(distance);
    outline->SetEffectColor(color);
}

// Puts `fn` on the button in place of the handler this window put there before.
void ReplaceClick(const eng::Ref<eng::Button>& button, int& listener, std::function<void()> fn) {
    if (!button) return;
    if (listener >= 0) button->onClick.RemoveListener(listener);
    listener = fn ? button->onClick.AddListener(std::move(fn)) : -1;
}

} // namespace

void GDPRWindowController::Initialize(std::function<void(bool)> onClose, const std::string& headerText,
                                      const std::string& mainText, const std::string& termsButton,
                                      const std::string& privacyButton, const std::string& linkTerms,
                                      const std::string& linkPrivacy, const std::string& accept, bool isHindi,
                                      bool goesOverflow, bool isThai, bool isArabic,
                                      const std::string& companyName, eng::Sprite* companyLogo,
                                      eng::Sprite* secondLogo, const std::string& /*iso*/, bool canClose) {
    // The flags go back to their starting values so that a window set up a second time can be
    // answered again; with _isClosed left true, Close would return before reaching the new
    // callback.
    _onClose = std::move(onClose);
    _isClosed = false;
    _isClosing = false;
    _accepted = false;
    _canClose = canClose;
    ApplyCloseButton();
    if (canvasGroup) canvasGroup->SetAlpha(0);
    // Ends a reveal or a delayed close left from an earlier set-up. It has to come before
    // StartCoroutine below, or it would stop the new routine as well.
    StopAllCoroutines();
    // The routine outlives this call, so the texts are copied into the layout instead of being
    // held by reference.
    Layout layout{headerText, mainText,     termsButton, privacyButton, linkTerms,   linkPrivacy, accept,
                  isHindi,    goesOverflow, isThai,      isArabic,      companyName, companyLogo, secondLogo};
    StartCoroutine(DelayedInitialization(std::move(layout)));
}

void GDPRWindowController::ApplyCloseButton() {
    if (!_closeButton) return; // a window without one: only accept leads out
    _closeButton->GetGameObject()->SetActive(_canClose);
    std::function<void()> close;
    if (_canClose) close = eng::WeakCallback(this, &GDPRWindowController::CloseOnNextFrame);
    ReplaceClick(_closeButton, _closeListener, std::move(close));
}

// Takes the layout by value so that it lives in the routine across the waits. All fonts, texts and
// handlers are in place before the first wait, and the hidden frames serve only to let the layout
// settle.
eng::Routine GDPRWindowController::DelayedInitialization(Layout layout) {
    if (headerBlockController)
        headerBlockController->Setup(layout.companyLogo.Get(), layout.secondLogo.Get());
    ApplyFonts(layout);
    if (layout.isHindi || layout.isThai || layout.isArabic) {
        SetOutline(_termsOutline, kLinkOutlineDistance, kLinkOutlineColor);
        SetOutline(_privacyOutline, kLinkOutlineDistance, kLinkOutlineColor);
        SetOutline(_acceptOutline, kAcceptOutlineDistance, kAcceptOutlineColor);
    }
    // Right-to-left descriptions come with their lines broken already.
    if (layout.goesOverflow && _gdprText) _gdprText->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    ApplyTexts(layout);
    ApplyClicks(layout);
    if (isoIosText && eng::Application::IsDevelopmentBuild()) isoIosText->GetGameObject()->SetActive(false);
    ConsentWindowEventSystem::Activate(_eventSystem.Get());
    for (int i = 0; i < RevealFrames; ++i)
        co_await eng::NextFrame{};
    // Navigation starts after the window becomes visible, so the keyboard and gamepad are not
    // handed over while it is still hidden.
    if (canvasGroup) canvasGroup->SetAlpha(1);
    ActivateNavigation();
}

// Hindi is tested first and returns early, so it wins if the Thai flag is set too. Arabic has no
// branch of its own and uses the default font.
void GDPRWindowController::ApplyFonts(const Layout& layout) {
    if (layout.isHindi) {
        for (const eng::Ref<eng::Text>* label : {&_headerText, &_termsText, &_privacyText, &_acceptText})
            SetFont(*label, hindiFontChankaya);
        if (hindiBlockController) {
            hindiBlockController->GetGameObject()->SetActive(true);
            hindiBlockController->SetCompanyName(layout.companyName);
        }
        // The prepared Hindi block says what the description would.
        if (_gdprText) _gdprText->GetGameObject()->SetActive(false);
        return;
    }
    const eng::Ref<eng::Font>& font = layout.isThai ? thaiFont : defaultFont;
    for (const eng::Ref<eng::Text>* label :
         {&_headerText, &_gdprText, &_termsText, &_privacyText, &_acceptText})
        SetFont(*label, font);
    if (!layout.isThai) return;
    // The title, description and accept labels get a new upper size limit, while the two links get
    // one fixed size and so match each other.
    if (_headerText) _headerText->resizeTextMaxSize = kThaiTitleMaxSize;
    if (_gdprText) _gdprText->resizeTextMaxSize = kThaiDescriptionMaxSize;
    if (_termsText) _termsText->fontSize = kThaiLinkSize;
    if (_privacyText) _privacyText->fontSize = kThaiLinkSize;
    if (_acceptText) _acceptText->resizeTextMaxSize = kThaiAcceptMaxSize;
}

void GDPRWindowController::ApplyTexts(const Layout& layout) {
    // The links keep to one line here, whatever break the texts asset gave them.
    std::string header = layout.headerText, terms = OneLine(layout.termsButton),
                privacy = OneLine(layout.privacyButton), accept = layout.accept;
    // Conversion comes after OneLine, so line feeds are found and removed in the ordinary text and
    // not in the legacy encoding.
    if (layout.isHindi) {
        header = ToLegacyHindi(header);
        terms = ToLegacyHindi(terms);
        privacy = ToLegacyHindi(privacy);
        accept = ToLegacyHindi(accept);
    }
    SetLabel(_headerText, header);
    // The description is set unconverted even for Hindi, because ApplyFonts has hidden its label
    // there in favour of the prepared block.
    SetLabel(_gdprText, layout.mainText);
    SetLabel(_termsText, terms);
    SetLabel(_privacyText, privacy);
    SetLabel(_acceptText, accept);
}

void GDPRWindowController::ApplyClicks(const Layout& layout) {
    ReplaceClick(_acceptButton, _acceptListener, eng::WeakCallback(this, &GDPRWindowController::Accept));
    // Each link handler keeps its own copy of the address, since the layout is gone once the
    // routine ends and a click may come much later.
    ReplaceClick(_privacyButton, _privacyListener,
                 [url = layout.linkPrivacy] { eng::Application::OpenURL(url); });
    ReplaceClick(_termsButton, _termsListener, [url = layout.linkTerms] { eng::Application::OpenURL(url); });
}

// Needs ApplyCloseButton to have run, because the close button joins the order only if it was made
// active there. An existing navigation component is reused, so a second set-up does not add
// another one.
void GDPRWindowController::ActivateNavigation() {
    _navigation = GetComponent<GDPRWindowNavigation>();
    if (!_navigation) _navigation = GetGameObject()->AddComponent<GDPRWindowNavigation>();
    // An empty function replaces any earlier cancel handler, so cancelling cannot close a window
    // that has to be accepted.
    _navigation->Cancelled = _canClose ? eng::WeakCallback(this, &GDPRWindowController::CloseOnNextFrame)
                                       : std::function<void()>();
    // The order is close, terms, privacy, accept, with unset buttons left out. The accept button
    // is also passed on its own as the first argument.
    std::vector<eng::Selectable*> order;
    if (IsCloseButtonShown()) order.push_back(_closeButton.Get());
    for (const eng::Ref<eng::Button>* button : {&_termsButton, &_privacyButton, &_acceptButton})
        if (*button) order.push_back(button->Get());
    _navigation->Activate(_acceptButton.Get(), order);
}

void GDPRWindowController::Accept() {
    // The flag must be set before Close, which passes it to the callback. Accepting during the
    // one-frame wait of a delayed close therefore still reports true, and the later Close finds
    // the window closed.
    _accepted = true;
    Close();
}

void GDPRWindowController::Close() {
    if (_isClosed) return;
    // Set before the callback runs, so that a callback which destroys the window or calls Close
    // again comes back to the early return above.
    _isClosed = true;
    if (_navigation) _navigation->Deactivate();
    // The callback is moved into a local so that it stays alive while it runs, even if it destroys
    // this window. The member is then cleared explicitly, as a moved-from std::function has no
    // specified content.
    std::function<void(bool)> onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose(_accepted);
}

void GDPRWindowController::CloseOnNextFrame() {
    // Several close requests within the same frame start only one routine.
    if (_isClosed || _isClosing) return;
    _isClosing = true;
    StartCoroutine(CloseLater());
}

eng::Routine GDPRWindowController::CloseLater() {
    co_await eng::NextFrame{};
    Close();
}

// The consent manager hears once, with false, when the window goes before an answer.
void GDPRWindowController::OnDestroy() { Close(); }

// The listener runs beside the window's own accept handler. Its id is not kept, so a later
// Initialize leaves it on the button.
void GDPRWindowController::AddOnClickListener(std::function<void()> listener) {
    if (_acceptButton) _acceptButton->onClick.AddListener(std::move(listener));
}

bool GDPRWindowController::IsCloseButtonShown() const {
    return _closeButton && _closeButton->GetGameObject()->ActiveSelf();
}

std::vector<eng::DataIssue> GDPRWindowController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // Collects every gap instead of stopping at the first. The close button, the outlines and
    // isoIosText are not reported; the set-up code skips each of them when unset.
    auto need = [&](bool set, const char* field, const char* fix) {
        if (!set) issues.push_back({field, fix});
    };
    need(bool(_acceptButton), "_acceptButton", "set it to the accept button: it is the only way out");
    need(bool(_termsButton), "_termsButton", "set it to the terms-of-use link button");
    need(bool(_privacyButton), "_privacyButton", "set it to the privacy-policy link button");
    need(bool(_headerText), "_headerText", "set it to the title label");
    need(bool(_gdprText), "_gdprText", "set it to the description label");
    need(bool(_termsText), "_termsText", "set it to the terms button's label");
    need(bool(_privacyText), "_privacyText", "set it to the privacy button's label");
    need(bool(_acceptText), "_acceptText", "set it to the accept button's label");
    need(bool(_eventSystem), "_eventSystem", "set it to the window's own (disabled) event system");
    need(bool(defaultFont), "defaultFont", "set it to the font of most languages (DejaVu Sans)");
    need(bool(thaiFont), "thaiFont", "set it to the Thai font (Noto Sans Thai)");
    need(bool(hindiFontChankaya), "hindiFontChankaya", "set it to the legacy-encoded Hindi font");
    need(bool(headerBlockController), "headerBlockController", "set it to the logo header of the window");
    need(bool(hindiBlockController), "hindiBlockController",
         "set it to the prepared Hindi description blocks");
    need(bool(canvasGroup), "canvasGroup",
         "set it to the canvas group that hides the window while it lays out");
    return issues;
}

ENG_REFLECT(GDPRWindowController, eng::Component) {
    ENG_FIELD(_headerText);
    ENG_FIELD(_gdprText);
    ENG_FIELD(_termsText);
    ENG_FIELD(_privacyText);
    ENG_FIELD(_acceptText);
    ENG_FIELD(_termsOutline);
    ENG_FIELD(_privacyOutline);
    ENG_FIELD(_acceptOutline);
    ENG_FIELD(_acceptButton);
    ENG_FIELD(_termsButton);
    ENG_FIELD(_privacyButton);
    ENG_FIELD(_closeButton);
    ENG_FIELD(_eventSystem);
    ENG_FIELD(thaiFont);
    ENG_FIELD(hindiFontChankaya);
    ENG_FIELD(defaultFont);
    ENG_FIELD(headerBlockController);
    ENG_FIELD(hindiBlockController);
    ENG_FIELD(isoIosText);
    ENG_FIELD(canvasGroup);
    ENG_METHOD(Accept);
    ENG_METHOD(Close);
}

} // namespace game
