#pragma once
// GDPRWindowController: the full-screen GDPR consent window: the logo
// header, a title, the description, the terms and privacy link buttons, the
// accept button and, when opened from the settings with a revoked consent, a
// close button. The consent manager instantiates the template and calls
// Initialize with every text, link, logo and language flag; the window lays
// itself out for the language in its first frame (Thai font and sizes, the
// legacy Hindi font with converted texts and the prepared Hindi block,
// stronger outlines for Hindi, Thai and Arabic), shows itself four frames
// later and then hands the keyboard and gamepad to GDPRWindowNavigation. The
// outcome comes back through the close callback exactly once, with whether
// the player accepted, also when the window object is destroyed first. The
// window saves nothing and knows no consent rules.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
class CanvasGroup;
class EventSystem;
class Font;
class Outline;
class Sprite;
class Text;
} // namespace eng

namespace game {

class GDPRWindowNavigation;
class HeaderBlockController;
class HindiBlockController;

class GDPRWindowController : public eng::Component {
    ENG_TYPE(GDPRWindowController)
public:
    // Frames the window stays hidden while its layout settles.
    static constexpr int RevealFrames = 4;

    // Designer data
    eng::Ref<eng::Text> _headerText;
    eng::Ref<eng::Text> _gdprText;
    eng::Ref<eng::Text> _termsText;
    eng::Ref<eng::Text> _privacyText;
    eng::Ref<eng::Text> _acceptText;
    eng::Ref<eng::Outline> _termsOutline;
    eng::Ref<eng::Outline> _privacyOutline;
    eng::Ref<eng::Outline> _acceptOutline;
    eng::Ref<eng::Button> _acceptButton;
    eng::Ref<eng::Button> _termsButton;
    eng::Ref<eng::Button> _privacyButton;
    // May be left empty.
    eng::Ref<eng::Button> _closeButton;
    // Kept disabled in the template; enabled only where the scene has no event system.
    eng::Ref<eng::EventSystem> _eventSystem;
    eng::Ref<eng::Font> thaiFont;
    eng::Ref<eng::Font> hindiFontChankaya;
    eng::Ref<eng::Font> defaultFont;
    eng::Ref<HeaderBlockController> headerBlockController;
    eng::Ref<HindiBlockController> hindiBlockController;
    eng::Ref<eng::Text> isoIosText;
    eng::Ref<eng::CanvasGroup> canvasGroup;

    void OnDestroy() override;

    // Lays the window out for its language and shows it four frames later; canClose shows the close
    // button and lets the cancel input close (opened from the settings while the consent is revoked).
    void Initialize(std::function<void(bool)> onClose, const std::string& headerText,
                    const std::string& mainText, const std::string& termsButton,
                    const std::string& privacyButton, const std::string& linkTerms,
                    const std::string& linkPrivacy, const std::string& accept, bool isHindi,
                    bool goesOverflow, bool isThai, bool isArabic, const std::string& companyName,
                    eng::Sprite* companyLogo, eng::Sprite* secondLogo, const std::string& iso, bool canClose);
    // Marks the window accepted and closes it.
    void Accept();
    // Closes the window: the close callback runs once, with whether it was accepted.
    void Close();
    // Closes one frame later (the close button, the cancel input).
    void CloseOnNextFrame();
    void AddOnClickListener(std::function<void()> listener);
    bool IsCloseButtonShown() const;

    // Every label, button, font and block the layout uses is set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    struct Layout {
        std::string headerText, mainText, termsButton, privacyButton, linkTerms, linkPrivacy, accept;
        bool isHindi = false, goesOverflow = false, isThai = false, isArabic = false;
        std::string companyName;
        eng::Ref<eng::Sprite> companyLogo, secondLogo;
    };

    void ApplyCloseButton();
    eng::Routine DelayedInitialization(Layout layout);
    void ApplyFonts(const Layout& layout);
    void ApplyTexts(const Layout& layout);
    void ApplyClicks(const Layout& layout);
    void ActivateNavigation();
    eng::Routine CloseLater();

    std::function<void(bool)> _onClose;
    bool _isClosed = false;
    bool _isClosing = false;
    bool _accepted = false;
    bool _canClose = false;
    eng::Ref<GDPRWindowNavigation> _navigation;
    // The handlers this window put on its buttons, so a second set-up replaces them.
    int _acceptListener = -1;
    int _termsListener = -1;
    int _privacyListener = -1;
    int _closeListener = -1;
};

} // namespace game
