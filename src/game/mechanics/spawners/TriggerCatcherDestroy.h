#pragma once
// TriggerCatcherDestroy: a zone that returns what falls into it (with
// CompareWithTag, unless that is empty) to the object pool at once.

#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class TriggerCatcherDestroy : public eng::Component {
    ENG_TYPE(TriggerCatcherDestroy)
public:
    // Designer data
    std::string CompareWithTag; // empty: anything

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
};

} // namespace game
