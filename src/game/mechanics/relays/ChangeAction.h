#pragma once
// ChangeAction: a selector over several event lists. The wiring picks a list
// (ChangeEvent, AddId, InvokeNext) and raises the picked one or any by index.
// An index outside the lists raises nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class ChangeAction : public eng::Component {
    ENG_TYPE(ChangeAction)
public:
    // Designer data
    std::vector<eng::EventList<>> actions;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    int CurrentId() const { return _currAcionId; }

    // Operations
    // Picks the list at `id`.
    void ChangeEvent(int id);
    // Raises the picked list.
    void InvokeCurrAction();
    void InvokeActionById(int id);
    // Picks the next list (after the last: the first) and raises it.
    void InvokeNext();
    // Picks the next list, staying at the last.
    void AddId();

private:
    void Raise(int id);

    int _currAcionId = 0;
    bool _idle = false; // bad designer data
};

} // namespace game
