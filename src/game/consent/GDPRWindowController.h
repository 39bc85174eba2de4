#pragma once
// GDPRWindowController: the GDPR consent window as a plain template: title,
// description, the terms and privacy link buttons, accept and an optional
// close button. The consent manager instantiates the template, calls
// Initialize with every text, link and flag, and hears the outcome through
// the close callback: exactly once, with whether the player accepted, also
// when the window object is destroyed first. The window saves nothing.
// (The language layouts, the delayed reveal and the keyboard navigation come
// with the window's full build.)

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
class Text;
class Image;
class Sprite;
} // namespace eng

namespace game {

class GDPRWindowController : public eng::Component {
    ENG_TYPE(GDPRWindowController)
public:
    // Designer data
    eng::Ref<eng::Text> _headerText;
    eng::Ref<eng::Text> _gdprText;
    eng::Ref<eng::Text> _termsText;
    eng::Ref<eng::Text> _privacyText;
    eng::Ref<eng::Text> _acceptText;
    eng::Ref<eng::Button> _acceptButton;
    eng::Ref<eng::Button> _termsButton;
    eng::Ref<eng::Button> _privacyButton;
    // May be left empty.
    eng::Ref<eng::Button> _closeButton;
    eng::Ref<eng::Image> _companyLogoImage;

    void OnDestroy() override;

    // Shows the window with its texts; canClose shows the close button (opened from the settings while the
    // consent is revoked).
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
    // Closes one frame later (the close button).
    void CloseOnNextFrame();
    void AddOnClickListener(std::function<void()> listener);
    bool IsCloseButtonShown() const;

    // The accept button and the three labels are set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    eng::Routine CloseLater();

    std::function<void(bool)> _onClose;
    bool _isClosed = false;
    bool _isClosing = false;
    bool _accepted = false;
    bool _canClose = false;
};

} // namespace game
