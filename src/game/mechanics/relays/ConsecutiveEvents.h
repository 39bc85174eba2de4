#pragma once
// ConsecutiveEvents: raises its event lists one after another, one per
// CompliteEvent, while completing is allowed; calls after the last do nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class ConsecutiveEvents : public eng::Component {
    ENG_TYPE(ConsecutiveEvents)
public:
    // Designer data
    std::vector<eng::EventList<>> eventLists;

    // Properties
    bool CanComplite() const { return _canComplite; }
    // While false, CompliteEvent neither raises nor advances.
    void SetCanComplite(bool value) { _canComplite = value; }
    int CurrentIndex() const { return _curIdEvent; }

    // Operations
    // Raises the next list.
    void CompliteEvent();

private:
    int _curIdEvent = 0;
    bool _canComplite = true;
};

} // namespace game
