#pragma once
// HandControlButton: an on-screen hand control. Pressing it and letting go
// (wherever the finger is then) fire the two wired lists, bound to the
// player rig's DownBlueHand / UpBlueHand (or the red ones).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class HandControlButton : public eng::Component,
                          public eng::IPointerDownHandler,
                          public eng::IPointerUpHandler {
    ENG_TYPE(HandControlButton)
public:
    eng::EventList<> onPress;
    eng::EventList<> onRelease;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    // A control hidden or switched off while held counts as let go.
    void OnDisable() override;

    bool IsPressed() const { return _pressed; }

private:
    bool _pressed = false;
};

} // namespace game
