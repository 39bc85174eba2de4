#pragma once
// PrivacySettingsWindowController: the privacy settings window opened from
// the game's settings: the logo header, a title, the terms and privacy
// links, the button that opens the consent platform's form, the
// data-collection switch that grants or revokes GDPR consent, and back. It
// only calls its setup's callbacks, never the saved consent. It adapts to
// the language (legacy Hindi texts in the Hindi font, the Thai font, the
// switch row mirrored for right-to-left, link labels shrunk until they fit),
// shows itself four frames after Initialize with keyboard and gamepad
// navigation, and calls OnClose exactly once, also when its object is
// destroyed first.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/consent/PrivacySettingsWindowSetup.h"

namespace eng {
class Button;
class CanvasGroup;
class EventSystem;
class Font;
class Outline;
class Selectable;
class Text;
class Toggle;
} // namespace eng

namespace game {

class ConsentSwitch;
class GDPRWindowNavigation;
class HeaderBlockController;

class PrivacySettingsWindowController : public eng::Component {
    ENG_TYPE(PrivacySettingsWindowController)
public:
    // Frames the window stays hidden while its layout settles.
    static constexpr int RevealFrames = 4;
    // How much a focused control grows: a fitted label must still fit then.
    static constexpr float FocusedGrowth = 1.08f;
    static constexpr int FontSizeStep = 2;

    // Designer data
    eng::Ref<eng::Text> _titleText;
    // May be left empty, with its button.
    eng::Ref<eng::Text> _termsText;
    eng::Ref<eng::Text> _privacyText;
    eng::Ref<eng::Text> _consentSettingsText;
    eng::Ref<eng::Text> _dataCollectionText;
    eng::Ref<eng::Text> _backText;
    eng::Ref<eng::Outline> _termsOutline;
    eng::Ref<eng::Outline> _privacyOutline;
    eng::Ref<eng::Outline> _consentSettingsOutline;
    eng::Ref<eng::Button> _termsButton;
    eng::Ref<eng::Button> _privacyButton;
    eng::Ref<eng::Button> _consentSettingsButton;
    eng::Ref<eng::Button> _backButton;
    eng::Ref<eng::Toggle> _dataCollectionToggle;
    eng::Ref<ConsentSwitch> _dataCollectionSwitch;
    // Kept disabled in the template; enabled only where the scene has no event system.
    eng::Ref<eng::EventSystem> _eventSystem;
    eng::Ref<eng::CanvasGroup> _canvasGroup;
    eng::Ref<HeaderBlockController> _headerBlockController;
    eng::Ref<eng::Font> _thaiFont;
    eng::Ref<eng::Font> _hindiFont;
    eng::Ref<eng::Font> _defaultFont;
    // Link labels shrink only while their size is above this.
    int _minLinkFontSize = 26;

    void OnDestroy() override;

    // Applies the setup and shows the window four frames later; an empty setup throws
    // std::invalid_argument("setup").
    void Initialize(std::shared_ptr<const PrivacySettingsWindowSetup> setup);
    // Moves the switch to the current consent without calling SetConsent.
    void RefreshConsent();
    // Closes the window: OnClose runs once.
    void Close();
    void CloseOnNextFrame();
    // Opens the consent platform's form (nothing while it is open or the window is closed).
    void OpenCmp();
    bool IsBusy() const { return _isBusy; }

    // The labels, buttons, switch and fonts the layout uses are set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    eng::Routine DelayedInitialization();
    void ApplySetup();
    void ApplyFontAndTexts(const PrivacySettingsTexts& texts);
    void ApplyClicks();
    void ApplyToggle();
    void FitToWidth(eng::Text* label) const;
    void MirrorDataCollectionRow();
    void ActivateNavigation(eng::Selectable* selected);
    eng::Routine RunCmp();
    eng::Task<void> StartCmpForm() const;
    static void LogCmpFailure(const eng::Task<void>& form);
    void OpenLink(const std::string& url) const;
    void OnToggleChanged(bool isOn);
    void SetToggleQuietly(bool isOn);
    eng::Routine CloseLater();

    std::shared_ptr<const PrivacySettingsWindowSetup> _setup;
    eng::Ref<GDPRWindowNavigation> _navigation;
    bool _isClosed = false;
    bool _isClosing = false;
    bool _isBusy = false;
    int _toggleListener = -1;
};

} // namespace game
