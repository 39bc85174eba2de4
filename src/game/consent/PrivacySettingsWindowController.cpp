/*
 * Fills the privacy settings window from its setup, reveals it once the layout has settled, and
 * passes the player's choices on to the setup's callbacks. Initialize starts a coroutine that
 * applies texts, clicks and the switch, waits while the window is transparent, then turns on
 * navigation. Navigation comes last because its order depends on which rows ApplySetup left
 * active. Closing and opening the consent form also run as coroutines, and _isClosed, _isClosing
 * and _isBusy keep them from overlapping or repeating. The switch never stores consent itself: its
 * position is read back through GetConsent.
 */
#include "game/consent/PrivacySettingsWindowController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/ConsentSwitch.h"
#include "game/consent/ConsentWindowEventSystem.h"
#include "game/consent/GDPRWindowNavigation.h"
#include "game/consent/HeaderBlockController.h"
#include "game/consent/text/UnicodeToKruti.h"
#include "game/consent/text/Utf16Text.h"

namespace game {

namespace {

const eng::Vector2 kLinkOutlineDistance{0.3f, -0.3f};
constexpr eng::Color kLinkOutlineColor{27 / 255.0f, 81 / 255.0f, 232 / 255.0f, 128 / 255.0f};

void SetActive(const eng::Ref<eng::Button>& button, bool active) {
    if (button) button->GetGameObject()->SetActive(active);
}

// Clearing first keeps a repeated Initialize from stacking handlers, which would open a link twice
// per click. It also drops listeners that other code put on the button.
void ReplaceClick(const eng::Ref<eng::Button>& button, std::function<void()> fn) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(fn));
}

} // namespace

void PrivacySettingsWindowController::Initialize(std::shared_ptr<const PrivacySettingsWindowSetup> setup) {
    // Tested before anything changes, so a refused call leaves the window's present setup and
    // coroutines alone.
    if (!setup) throw std::invalid_argument("setup");
    _setup = std::move(setup);
    _isClosed = false;
    _isClosing = false;
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    // Drops a reveal or delayed close left from an earlier Initialize; an old CloseLater would
    // otherwise close the newly set up window.
    StopAllCoroutines();
    StartCoroutine(DelayedInitialization());
}

eng::Routine PrivacySettingsWindowController::DelayedInitialization() {
    ApplySetup();
    ConsentWindowEventSystem::Activate(_eventSystem.Get());
    // The changes made by ApplySetup get this many frames to settle at alpha 0, so the player
    // doesn't see rows resize or move.
    for (int i = 0; i < RevealFrames; ++i)
        co_await eng::NextFrame{};
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    // The terms button may be left empty, in which case the privacy button takes the first focus.
    ActivateNavigation(_termsButton ? _termsButton.Get() : _privacyButton.Get());
}

// The order matters: fonts and texts go in before the labels are measured, and the row is mirrored
// before ApplyToggle places the switch.
void PrivacySettingsWindowController::ApplySetup() {
    const PrivacySettingsWindowSetup& setup = *_setup;
    if (_headerBlockController)
        _headerBlockController->Setup(setup.CompanyLogo.Get(), setup.SecondLogo.Get());
    ApplyFontAndTexts(setup.Texts);
    SetActive(_consentSettingsButton, setup.IsCmpAvailable);
    if (_dataCollectionToggle) {
        _dataCollectionToggle->GetGameObject()->SetActive(setup.IsDataCollectionAvailable);
        // A label below the toggle is hidden together with it; one placed elsewhere in the
        // hierarchy has to be switched separately, or it would stay behind without its switch.
        if (_dataCollectionText &&
            !_dataCollectionText->GetTransform()->IsChildOf(_dataCollectionToggle->GetTransform()))
            _dataCollectionText->GetGameObject()->SetActive(setup.IsDataCollectionAvailable);
    }
    // Only the link-style buttons are fitted; the title, back and data-collection labels keep
    // their size.
    for (const eng::Ref<eng::Text>* label : {&_termsText, &_privacyText, &_consentSettingsText})
        if (*label) FitToWidth(label->Get());
    if (setup.Texts.IsRightToLeft) MirrorDataCollectionRow();
    ApplyClicks();
    ApplyToggle();
}

// Labels and values are two parallel arrays matched by index, so a new label needs its text at the
// same position in the other one. Labels that are not set are skipped.
void PrivacySettingsWindowController::ApplyFontAndTexts(const PrivacySettingsTexts& texts) {
    // Hindi wins over Thai if both flags are set; Arabic has no font of its own here and uses the
    // default.
    const eng::Ref<eng::Font>& font = texts.IsHindi ? _hindiFont : texts.IsThai ? _thaiFont : _defaultFont;
    const eng::Ref<eng::Text>* labels[] = {&_titleText,           &_termsText,          &_privacyText,
                                           &_consentSettingsText, &_dataCollectionText, &_backText};
    const std::string* values[] = {&texts.Title,           &texts.Terms,          &texts.Privacy,
                                   &texts.ConsentSettings, &texts.DataCollection, &texts.Back};
    for (size_t i = 0; i < std::size(labels); ++i) {
        const eng::Ref<eng::Text>& label = *labels[i];
        if (!label) continue;
        if (font) label->SetFont(font.Get());
        // The Hindi font is legacy-encoded, so Unicode text would show wrong glyphs in it. The
        // text goes from UTF-8 to UTF-16 for the conversion and back to UTF-8 for the label.
        label->SetText(texts.IsHindi
                           ? Utf16Text::ToUtf8(UnicodeToKruti::Convert(Utf16Text::FromUtf8(*values[i])))
                           : *values[i]);
    }
    // In other languages the links keep the outline set in the designer data.
    if (!texts.IsHindi && !texts.IsThai && !texts.IsArabic) return;
    for (const eng::Ref<eng::Outline>* outline :
         {&_termsOutline, &_privacyOutline, &_consentSettingsOutline}) {
        if (!*outline) continue;
        (*outline)->SetEffectDistance(kLinkOutlineDistance);
        (*outline)->SetEffectColor(kLinkOutlineColor);
    }
}

// The links are looked up in _setup at the moment of the click rather than copied into the
// handlers.
void PrivacySettingsWindowController::ApplyClicks() {
    ReplaceClick(_termsButton, eng::WeakCallback(this, [](PrivacySettingsWindowController& self) {
                     self.OpenLink(self._setup->TermsLink);
                 }));
    ReplaceClick(_privacyButton, eng::WeakCallback(this, [](PrivacySettingsWindowController& self) {
                     self.OpenLink(self._setup->PrivacyLink);
                 }));
    ReplaceClick(_consentSettingsButton, eng::WeakCallback(this, &PrivacySettingsWindowController::OpenCmp));
    ReplaceClick(_backButton, eng::WeakCallback(this, &PrivacySettingsWindowController::CloseOnNextFrame));
}

void PrivacySettingsWindowController::ApplyToggle() {
    if (!_dataCollectionToggle) return;
    // Only this window's handler: the switch listens to the toggle too.
    if (_toggleListener >= 0) _dataCollectionToggle->onValueChanged.RemoveListener(_toggleListener);
    // Set before the listener is added and without notification, so showing the window never
    // counts as a choice by the player. With no GetConsent the switch shows off.
    SetToggleQuietly(_setup->GetConsent && _setup->GetConsent());
    _toggleListener = _dataCollectionToggle->onValueChanged.AddListener(
        eng::WeakCallback(this, &PrivacySettingsWindowController::OnToggleChanged));
}

// Shrinks a label in steps until it fits its layout group even when focused. With 216 units
// available the limit is 216 / 1.08 = 200: a label 230 wide at size 30 goes to 28 and, if still
// wider than 200, to 26, where the default minimum ends the loop. The minimum is tested before
// each step, so an odd size of 27 ends at 25.
void PrivacySettingsWindowController::FitToWidth(eng::Text* label) const {
    auto* group = label->GetComponentInParent<eng::LayoutGroup>(true);
    if (!group) return; // a free label keeps its size
    const float available = group->GetRectTransform()->GetRect().width - float(group->padding.Horizontal());
    // A group without usable width says nothing about the fit; going on would shrink every label
    // to the minimum.
    if (available <= 0) return;
    while (available / FocusedGrowth < label->GetPreferredWidth() && label->fontSize > _minLinkFontSize)
        label->fontSize -= FontSizeStep;
}

void PrivacySettingsWindowController::MirrorDataCollectionRow() {
    if (_dataCollectionText) {
        eng::RectTransform* rect = _dataCollectionText->GetRectTransform();
        // Left and right margins trade places: offsets of min.x 10 and max.x -60 become 60 and
        // -10. Both are read before either is written, as each new value needs the other's old
        // one. The anchors stay, so this mirrors the label only if they are symmetric around the
        // parent's centre.
        const eng::Vector2 min = rect->GetOffsetMin(), max = rect->GetOffsetMax();
        rect->SetOffsetMin({-max.x, min.y});
        rect->SetOffsetMax({-min.x, max.y});
        _dataCollectionText->alignment = eng::TextAnchor::MiddleRight;
    }
    if (_dataCollectionToggle && _dataCollectionToggle->targetGraphic) {
        eng::RectTransform* rect = _dataCollectionToggle->targetGraphic->GetRectTransform();
        // Anchors and pivot are reflected within 0 to 1 and the position changes sign: a graphic
        // anchored at x 0 with pivot 0 and position 20 ends at anchor 1, pivot 1 and position -20,
        // the same distance from the opposite edge.
        rect->SetAnchors({1 - rect->anchorMin.x, rect->anchorMin.y},
                         {1 - rect->anchorMax.x, rect->anchorMax.y});
        rect->SetPivot({1 - rect->pivot.x, rect->pivot.y});
        const eng::Vector2 at = rect->GetAnchoredPosition();
        rect->SetAnchoredPosition({-at.x, at.y});
    }
    if (_dataCollectionSwitch) {
        _dataCollectionSwitch->IsMirrored = true;
        _dataCollectionSwitch->Snap();
    }
}

// Runs at the reveal and again after each consent form, so the component is looked up before one
// is added. The list gives the order of movement from terms to back, leaving out the rows that
// ApplySetup hid.
void PrivacySettingsWindowController::ActivateNavigation(eng::Selectable* selected) {
    _navigation = GetComponent<GDPRWindowNavigation>();
    if (!_navigation) _navigation = GetGameObject()->AddComponent<GDPRWindowNavigation>();
    // Cancel takes the same deferred close as the back button, so pressing both still closes once.
    _navigation->Cancelled = eng::WeakCallback(this, &PrivacySettingsWindowController::CloseOnNextFrame);
    std::vector<eng::Selectable*> order;
    if (_termsButton) order.push_back(_termsButton.Get());
    if (_privacyButton) order.push_back(_privacyButton.Get());
    if (_consentSettingsButton && _consentSettingsButton->GetGameObject()->ActiveSelf())
        order.push_back(_consentSettingsButton.Get());
    if (_dataCollectionToggle && _dataCollectionToggle->GetGameObject()->ActiveSelf())
        order.push_back(_dataCollectionToggle.Get());
    if (_backButton) order.push_back(_backButton.Get());
    _navigation->Activate(selected, order);
}

// The result is read back instead of assumed: if the player turns the switch on and GetConsent
// still answers false, it moves off again without a second SetConsent call.
void PrivacySettingsWindowController::OnToggleChanged(bool isOn) {
    if (_setup->SetConsent) _setup->SetConsent(isOn);
    // Refused or failed: the switch goes back.
    if (_setup->GetConsent && _setup->GetConsent() != isOn) RefreshConsent();
}

void PrivacySettingsWindowController::RefreshConsent() {
    // Does nothing before Initialize, so outside callers may use it at any time.
    if (!_setup || !_setup->GetConsent || !_dataCollectionToggle) return;
    const bool consent = _setup->GetConsent();
    if (consent != _dataCollectionToggle->IsOn()) SetToggleQuietly(consent);
}

// The caller must have checked the toggle. Without a notification the ConsentSwitch doesn't hear
// of the change, so it is told to Snap by hand.
void PrivacySettingsWindowController::SetToggleQuietly(bool isOn) {
    _dataCollectionToggle->SetIsOnWithoutNotify(isOn);
    if (_dataCollectionSwitch) _dataCollectionSwitch->Snap();
}

void PrivacySettingsWindowController::OpenLink(const std::string& url) const {
    if (_isClosed || url.empty()) return;
    if (_setup->OpenUrl)
        _setup->OpenUrl(url);
    else
        eng::Application::OpenURL(url);
}

void PrivacySettingsWindowController::OpenCmp() {
    // One form at a time: _isBusy stays set from the start of RunCmp until the form has completed.
    if (_isBusy || _isClosed || !_setup) return;
    StartCoroutine(RunCmp());
}

// Turns an exception thrown by the callback itself into a failed task, so RunCmp handles it like a
// form that failed later. Escaping from here, it would leave the window busy and not interactable.
// With no callback the empty task means there is nothing to wait for.
eng::Task<void> PrivacySettingsWindowController::StartCmpForm() const {
    try {
        if (_setup->OpenCmp) return _setup->OpenCmp();
    } catch (...) {
        return eng::Task<void>::FromException(std::current_exception());
    }
    return {};
}

// Rethrowing is the way to reach the message inside an exception_ptr. A failure is only logged,
// and the player returns to the window.
void PrivacySettingsWindowController::LogCmpFailure(const eng::Task<void>& form) {
    std::exception_ptr error = form.Valid() ? form.Error() : nullptr;
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ConsentLog::LogError(std::string("Privacy settings: the CMP failed: ") + e.what());
    } catch (...) {
        ConsentLog::LogError("Privacy settings: the CMP failed: unknown error");
    }
}

eng::Routine PrivacySettingsWindowController::RunCmp() {
    // Input is cut off before the form starts, so the window can't be operated beneath it.
    _isBusy = true;
    if (_navigation) _navigation->Deactivate();
    if (_canvasGroup) _canvasGroup->SetInteractable(false);
    const eng::Task<void> form = StartCmpForm();
    // Polled rather than awaited: a window destroyed meanwhile drops this routine, not a task's continuation.
    while (form.Valid() && !form.IsCompleted())
        co_await eng::NextFrame{};
    LogCmpFailure(form);
    _isBusy = false;
    // Close may have run while the form was open; turning navigation back on would undo its
    // Deactivate.
    if (_isClosed) co_return;
    if (_canvasGroup) _canvasGroup->SetInteractable(true);
    // Focus returns to the button that opened the form.
    ActivateNavigation(_consentSettingsButton.Get());
}

void PrivacySettingsWindowController::CloseOnNextFrame() {
    // _isClosing absorbs a second press within the waiting frame. Close ignores that flag, so a
    // direct call still takes effect at once and the later one finds the window closed.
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
    // Set before OnClose runs: if that callback destroys the window or calls Close again, the
    // nested call returns at once.
    _isClosed = true;
    if (_navigation) _navigation->Deactivate();
    if (_setup && _setup->OnClose) _setup->OnClose();
}

// Reports the close to the setup's owner when the object goes away without the back button; before
// Initialize there is no setup and nothing is called.
void PrivacySettingsWindowController::OnDestroy() { Close(); }

std::vector<eng::DataIssue> PrivacySettingsWindowController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    auto need = [&](bool set, const char* field, const char* fix) {
        if (!set) issues.push_back({field, fix});
    };
    need(bool(_backButton), "_backButton", "set it to the back button: it is the way out");
    need(bool(_privacyButton), "_privacyButton", "set it to the privacy-policy link button");
    need(bool(_consentSettingsButton), "_consentSettingsButton",
         "set it to the button that opens the consent form");
    need(bool(_dataCollectionToggle), "_dataCollectionToggle",
         "set it to the data-collection switch's toggle");
    need(bool(_dataCollectionSwitch), "_dataCollectionSwitch", "set it to the ConsentSwitch on that toggle");
    need(bool(_titleText), "_titleText", "set it to the title label");
    need(bool(_privacyText), "_privacyText", "set it to the privacy button's label");
    need(bool(_consentSettingsText), "_consentSettingsText", "set it to the consent-settings button's label");
    need(bool(_dataCollectionText), "_dataCollectionText", "set it to the data-collection switch's label");
    need(bool(_backText), "_backText", "set it to the back button's label");
    need(bool(_eventSystem), "_eventSystem", "set it to the window's own (disabled) event system");
    need(bool(_canvasGroup), "_canvasGroup",
         "set it to the canvas group that hides the window while it lays out");
    need(bool(_defaultFont), "_defaultFont", "set it to the font of most languages (DejaVu Sans)");
    need(bool(_thaiFont), "_thaiFont", "set it to the Thai font (Noto Sans Thai)");
    need(bool(_hindiFont), "_hindiFont", "set it to the legacy-encoded Hindi font");
    // The terms link is optional as a pair: both empty is accepted, while a button without its
    // label, or a label without its button, is reported.
    if (bool(_termsButton) != bool(_termsText))
        issues.push_back({"_termsText", "set the terms button and its label both, or neither"});
    return issues;
}

// Only the designer data is listed; the setup, the navigation and the state flags exist at run
// time only.
ENG_REFLECT(PrivacySettingsWindowController, eng::Component) {
    ENG_FIELD(_titleText);
    ENG_FIELD(_termsText);
    ENG_FIELD(_privacyText);
    ENG_FIELD(_consentSettingsText);
    ENG_FIELD(_dataCollectionText);
    ENG_FIELD(_backText);
    ENG_FIELD(_termsOutline);
    ENG_FIELD(_privacyOutline);
    ENG_FIELD(_consentSettingsOutline);
    ENG_FIELD(_termsButton);
    ENG_FIELD(_privacyButton);
    ENG_FIELD(_consentSettingsButton);
    ENG_FIELD(_backButton);
    ENG_FIELD(_dataCollectionToggle);
    ENG_FIELD(_dataCollectionSwitch);
    ENG_FIELD(_eventSystem);
    ENG_FIELD(_canvasGroup);
    ENG_FIELD(_headerBlockController);
    ENG_FIELD(_thaiFont);
    ENG_FIELD(_hindiFont);
    ENG_FIELD(_defaultFont);
    ENG_FIELD(_minLinkFontSize);
    ENG_METHOD(Close);
}

} // namespace game
