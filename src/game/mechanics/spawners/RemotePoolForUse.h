#pragma once
// RemotePoolForUse: a queue of pending actions (detonations, completions),
// run oldest first, one per UseFirst; OnEndedEvent follows the one that
// empties the queue.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class ActionObject;

class RemotePoolForUse : public eng::Component {
    ENG_TYPE(RemotePoolForUse)
public:
    // Designer data
    eng::EventList<> OnEndedEvent;

    // Operations
    void AddEventToPool(std::function<void()> action);
    // Queues the force completion of an object (skipped if it is gone by then).
    void AddEventToPool(ActionObject* action);
    // Runs and drops the oldest action; nothing on an empty queue.
    void UseFirst();

    // Queries
    int Count() const { return int(events.size()); }

private:
    std::vector<std::function<void()>> events;
};

} // namespace game
