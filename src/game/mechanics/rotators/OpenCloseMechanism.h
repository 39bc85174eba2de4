#pragma once
// OpenCloseMechanism: an open/close toggle; each Activate raises OnOpen or
// OnClose by the state it leaves.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class OpenCloseMechanism : public eng::Component {
    ENG_TYPE(OpenCloseMechanism)
public:
    // Designer data
    eng::EventList<> OnOpen;
    eng::EventList<> OnClose;
    bool _isOpen = false;

    // Operations
    void Activate();
};

} // namespace game
