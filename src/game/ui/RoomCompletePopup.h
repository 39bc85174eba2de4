#pragma once
// RoomCompletePopup: the panel shown when a room is solved. Either of its
// two tap-on buttons hands control back to the level controller (through
// OnClose, emptied after each tap); the delayed one becomes usable 1 s after
// the panel opens. The panel stays up until the controller closes it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
}

namespace game {

class RoomCompletePopup : public eng::Component {
    ENG_TYPE(RoomCompletePopup)
public:
    // Designer data
    eng::Ref<eng::Button> closeDelay; // usable 1 s after opening
    eng::Ref<eng::Button> close;      // usable at once
    eng::Ref<eng::GameObject> mainObj;

    // The level controller's continuation; emptied by every tap.
    eng::Event<> OnClose;

    // The panel is set and at least one of the buttons.
    std::vector<eng::DataIssue> CheckData() const override;
    // True when its data lets the panel work; the first call reports what is wrong.
    bool IsUsable() { return _data.Usable(*this); }

    // Shows the panel and arms its buttons (nothing when it is not usable).
    void Open();
    // Handler of both buttons.
    void NextBtn();
    // Hides the panel.
    void Close();

private:
    eng::Routine EnableDelayedButton();

    eng::Coroutine _wait;
    eng::DataVerdict _data;
};

} // namespace game
