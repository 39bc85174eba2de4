#pragma once
// NextFloorBtnClickHelper: the tap-to-play control that sends the player on
// to the next floor. It sits on the control's button under a hidden parent:
// from the moment it is injected it listens to OnActivateTapToPlay, which
// shows that parent; a click sends OnNextFloorBtnClick. Hiding the control
// after the tap is the scene's wiring. The subscription ends with the
// component, also when it never awoke.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class EventManager;

class NextFloorBtnClickHelper : public baseBtnClickHelper {
    ENG_TYPE(NextFloorBtnClickHelper)
public:
    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;

protected:
    void _on_click() override;

private:
    // Shows the control's parent object.
    void ShowControl();

    EventManager* _eventManager = nullptr;
    bool _subscribed = false;
};

} // namespace game
