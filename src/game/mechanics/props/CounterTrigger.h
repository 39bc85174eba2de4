#pragma once
// CounterTrigger: counts activations down and completes when the count
// reaches 0, and at every activation after that (the count stays at or
// below 0 until something adds to it).

#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class CounterTrigger : public ActionObject {
    ENG_TYPE(CounterTrigger)
public:
    // Operations
    // One activation: the count goes down; at 0 or below the object completes.
    void ActivateTrigger();
    // One more activation needed.
    void AddCountTigger() { ++countTriggerNeed; }
    // One more activation needed, while the count is below `max`.
    void AddCountTriggerToMax(int max);
    // Sets the count.
    void CountTriggerNeed(int value) { countTriggerNeed = value; }

    int Count() const { return countTriggerNeed; }

private:
    int countTriggerNeed = 4; // designer data, changed only through the operations
};

} // namespace game
