#pragma once
// ConsentPrivacySetting: the privacy entry of the settings. When it starts it
// hides the consent platform's form button, connects the privacy button to
// the privacy settings window (opened over whatever plays, in the language of
// the consent texts) and puts the localised label on the button's first text,
// sized by best fit between half and all of its designed size. A button
// without a text keeps its look.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
}

namespace game {

class ConsentPrivacySetting : public eng::Component {
    ENG_TYPE(ConsentPrivacySetting)
public:
    // Designer data
    // The "privacy settings" button; its child text gets the localised label.
    eng::Ref<eng::Button> ConcentBtn;
    // The consent platform's form button; hidden when this starts, connected to nothing.
    eng::Ref<eng::Button> PrivacyBtn;

    // Lifecycle
    void Start() override;
    // Without ConcentBtn there is nothing to open the window with.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    void ConcentShow();
    void PrivacyShow();
    void ApplyLabel();
};

} // namespace game
