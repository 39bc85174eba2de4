#pragma once
// ActionDelay: raises its event list a while after being asked. Each call
// waits on its own; code may also run the wait as a routine of its own.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace game {

class ActionDelay : public eng::Component {
    ENG_TYPE(ActionDelay)
public:
    // Designer data
    eng::EventList<> action;

    // Operations
    // Raises `action` after `delay` seconds of game time.
    void StartActionInDelay(float delay);
    // The wait itself, for code that starts it on a component of its own; does nothing once this
    // helper is gone.
    eng::Routine ActionInDelay(float delay);
};

} // namespace game
