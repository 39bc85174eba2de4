#pragma once
// ActionOnStart: raises OnComplete `delay` seconds (game time) after the
// room starts it.

#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace game {

class ActionOnStart : public eng::Component {
    ENG_TYPE(ActionOnStart)
public:
    // Designer data
    eng::EventList<> OnComplete;
    float delay = 1.0f;

    // Lifecycle
    void Start() override;

private:
    eng::Routine RaiseAfterDelay();
};

} // namespace game
