/*
 * Raises one of several event lists, chosen by a stored index or by an id passed in. Raise is the
 * common way out: it ignores an index without a list, so ChangeEvent can store any number, and it
 * stays silent if the data check failed at the start.
 */
#include "game/mechanics/relays/ChangeAction.h"

#include <string>

#include "engine/data/DataCheck.h"

namespace game {

void ChangeAction::Start() {
    if (!eng::ReportDataIssues(*this)) _idle = true; // bad designer data: stay idle
}

std::vector<eng::DataIssue> ChangeAction::CheckData() const {
    if (actions.empty()) return {{"actions", "add the event lists to choose from"}};
    if (_currAcionId < 0 || _currAcionId >= int(actions.size()))
        return {{"_currAcionId",
                 "set it to the index of one of the " + std::to_string(actions.size()) + " event lists"}};
    return {};
}

void ChangeAction::ChangeEvent(int id) { _currAcionId = id; }

void ChangeAction::InvokeCurrAction() { Raise(_currAcionId); }

void ChangeAction::InvokeActionById(int id) { Raise(id); }

void ChangeAction::InvokeNext() {
    if (actions.empty()) return; // nothing to choose from
    // Adding the size before the second remainder keeps the index from going negative. With three
    // lists, 2 goes to 0, and -5 gives -4, then -1, then 2.
    _currAcionId = ((_currAcionId + 1) % int(actions.size()) + int(actions.size())) % int(actions.size());
    Raise(_currAcionId);
}

// Stops at the last list, where InvokeNext would wrap, and raises nothing.
void ChangeAction::AddId() {
    if (_currAcionId < int(actions.size()) - 1) _currAcionId += 1;
}

void ChangeAction::Raise(int id) {
    if (_idle) return;
    if (id < 0 || id >= int(actions.size())) return; // no such list
    actions[size_t(id)].Invoke();
}

ENG_REFLECT(ChangeAction, eng::Component) {
    ENG_FIELD(actions);
    ENG_FIELD(_currAcionId);
    ENG_METHOD(ChangeEvent);
    ENG_METHOD(InvokeCurrAction);
    ENG_METHOD(InvokeActionById);
    ENG_METHOD(InvokeNext);
    ENG_METHOD(AddId);
}

} // namespace game
