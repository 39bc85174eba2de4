/*
 * Keeps a list with one entry per addition and compares its length with stepCount to decide when
 * to raise OnComplete.
 */
#include "game/mechanics/props/StepProgressActivator.h"

#include <algorithm>

namespace game {

void StepProgressActivator::AddStepProgress(eng::GameObject* activator) {
    _activators.emplace_back(activator);
    // With stepCount 3, the third and the fourth addition both raise it; removing one of three and
    // adding again raises it once more.
    if (int(_activators.size()) >= stepCount) OnComplete.Invoke();
}

void StepProgressActivator::RemoveStepProgress(eng::GameObject* deactivator) {
    auto it = std::find(_activators.begin(), _activators.end(), eng::Ref<eng::GameObject>(deactivator));
    if (it != _activators.end()) _activators.erase(it);
}

ENG_REFLECT(StepProgressActivator, eng::Component) {
    ENG_FIELD(stepCount);
    ENG_FIELD(OnComplete);
    ENG_METHOD(AddStepProgress);
    ENG_METHOD(RemoveStepProgress);
}

} // namespace game
