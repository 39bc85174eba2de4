/*
 * Steps a row of lights up and down. currIteration is both the number of lit lights and the index
 * of the next one, so lighting uses it before the increment and DropOne after the decrement.
 */
#include "game/mechanics/props/ActionButtonBar.h"

namespace game {

std::vector<eng::DataIssue> ActionButtonBar::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!connectedBar) issues.push_back({"connectedBar", "set it to the bar this one keeps with"});
    for (size_t i = 0; i < indicators.size(); ++i)
        if (!indicators[i])
            issues.push_back({"indicators[" + std::to_string(i) + "]", "set it to a light of the bar"});
    return issues;
}

void ActionButtonBar::OneIteration() {
    // The step that lights the last indicator does not keep; that takes one more. A bar with no
    // indicators is full from the start.
    if (!IsFull()) {
        SetLit(currIteration, true);
        Reload();
        ++currIteration;
        return;
    }
    // Full: the step after both bars filled keeps them.
    ActionButtonBar* partner = connectedBar.Get();
    // _isComplite belongs to this bar alone, so OnKeep is raised once here and the partner can
    // still raise its own.
    if (!partner || !partner->IsFull() || _isComplite) return;
    _isComplite = true;
    KeepIteration = true;
    partner->KeepIteration = true;
    OnKeep.Invoke();
}

void ActionButtonBar::Drop() {
    if (KeepIteration) return;
    for (int i = 0; i < int(indicators.size()); ++i)
        SetLit(i, false);
    currIteration = 0;
    Reload();
}

void ActionButtonBar::DropOne() {
    if (KeepIteration) return;
    if (currIteration <= 0) return; // nothing lit
    --currIteration;
    SetLit(currIteration, false);
    Reload();
}

void ActionButtonBar::SetLit(int index, bool lit) {
    // An unset indicator is skipped but still uses up a step.
    if (eng::GameObject* light = indicators[size_t(index)].Get()) light->SetActive(lit);
}

ENG_REFLECT(ActionButtonBar, ActionObject) {
    ENG_FIELD(indicators);
    ENG_FIELD(connectedBar);
    ENG_FIELD(KeepIteration);
    ENG_FIELD(OnKeep);
    ENG_METHOD(OneIteration);
    ENG_METHOD(Drop);
    ENG_METHOD(DropOne);
}

} // namespace game
