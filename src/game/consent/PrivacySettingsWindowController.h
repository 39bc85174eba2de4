#pragma once
// PrivacySettingsWindowController: the privacy settings window as a plain
// template: title, terms and privacy links, the consent-settings button that
// opens the consent platform's form, the data-collection switch that grants
// or revokes GDPR consent, and back. It only calls its setup's callbacks; its
// OnClose runs exactly once, also when the window object is destroyed first.
// (The language layouts, the delayed reveal, the animated switch and the
// keyboard navigation come with the window's full build.)

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/consent/PrivacySettingsWindowSetup.h"

namespace eng {
class Button;
class Text;
class Toggle;
} // namespace eng

namespace game {

class PrivacySettingsWindowController : public eng::Component {
    ENG_TYPE(PrivacySettingsWindowController)
public:
    // Designer data
    eng::Ref<eng::Text> _titleText;
    // May be left empty, with its button.
    eng::Ref<eng::Text> _termsText;
    eng::Ref<eng::Text> _privacyText;
    eng::Ref<eng::Text> _consentSettingsText;
    eng::Ref<eng::Text> _dataCollectionText;
    eng::Ref<eng::Text> _backText;
    eng::Ref<eng::Button> _termsButton;
    eng::Ref<eng::Button> _privacyButton;
    eng::Ref<eng::Button> _consentSettingsButton;
    eng::Ref<eng::Button> _backButton;
    eng::Ref<eng::Toggle> _dataCollectionToggle;

    void OnDestroy() override;

    // Applies the setup and shows the window; an empty setup throws std::invalid_argument("setup").
    void Initialize(std::shared_ptr<const PrivacySettingsWindowSetup> setup);
    // Moves the switch to the current consent without calling SetConsent.
    void RefreshConsent();
    // Closes the window: OnClose runs once.
    void Close();
    void CloseOnNextFrame();
    // Opens the consent platform's form (nothing while it is open or the window is closed).
    void OpenCmp();

    // The back button and the switch are set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    eng::Routine CloseLater();
    eng::Routine RunCmp();
    void OpenLink(const std::string& url) const;
    void OnToggleChanged(bool isOn);

    std::shared_ptr<const PrivacySettingsWindowSetup> _setup;
    bool _isClosed = false;
    bool _isClosing = false;
    bool _isBusy = false;
};

} // namespace game
