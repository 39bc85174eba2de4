#pragma once
// TriggerCatcher: a trigger volume that raises OnEnter / OnExit for every
// collider coming in or going out, or only for those with a given tag.

#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class TriggerCatcher : public eng::Component {
    ENG_TYPE(TriggerCatcher)
public:
    // Designer data
    std::string CompareWithTag; // empty: any collider
    eng::EventList<> OnEnter;
    eng::EventList<> OnExit;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    bool Accepts(const eng::Collider* other) const;
};

} // namespace game
