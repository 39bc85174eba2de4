#pragma once
// StepProgressActivator: counts activators (the same one may count more
// than once) and raises OnComplete at every addition that brings the count
// to stepCount or more.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class StepProgressActivator : public eng::Component {
    ENG_TYPE(StepProgressActivator)
public:
    // Designer data
    int stepCount = 3;
    eng::EventList<> OnComplete;

    // Operations
    void AddStepProgress(eng::GameObject* activator);
    // Removes one count of the activator, if it has one.
    void RemoveStepProgress(eng::GameObject* deactivator);

    int Count() const { return int(_activators.size()); }

private:
    std::vector<eng::Ref<eng::GameObject>> _activators;
};

} // namespace game
