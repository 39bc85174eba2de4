#pragma once
// ActionButtonBar: a row of indicator lights filled one step at a time
// (OneIteration lights the next and reloads the object). Two bars are
// linked: once both are full, the next step on either keeps both
// (KeepIteration) and raises its OnKeep; from then on Drop and DropOne do
// nothing. A partner keeps at its own next step. A bar without connectedBar
// never keeps.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class ActionButtonBar : public ActionObject {
    ENG_TYPE(ActionButtonBar)
public:
    // Designer data
    std::vector<eng::Ref<eng::GameObject>> indicators;
    eng::Ref<ActionButtonBar> connectedBar;
    bool KeepIteration = false; // kept: the lights stay as they are
    eng::EventList<> OnKeep;

    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    // Every indicator is lit.
    bool IsFull() const { return currIteration == int(indicators.size()); }
    int CurrIteration() const { return currIteration; }

    // Operations
    // Lights the next indicator; on a full bar, keeps both bars once the partner is full too.
    void OneIteration();
    // Every light off, unless kept.
    void Drop();
    // The last light off, unless kept or none is lit.
    void DropOne();

private:
    void SetLit(int index, bool lit);

    int currIteration = 0;
    bool _isComplite = false;
};

} // namespace game
