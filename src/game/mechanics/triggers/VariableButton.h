#pragma once
// VariableButton: a button that counts one use per chosen event of its own
// (eventPoint) and sends the hand home when the player lets go. With OnStay
// a use is counted every frame the hand stays; withoutScriptEvent leaves all
// counting to the scene's wiring.

#include "engine/data/Reflection.h"
#include "game/level/MechTrigger.h"
#include "game/mechanics/actions/EventPoint.h"

namespace game {

class VariableButton : public MechTrigger {
    ENG_TYPE(VariableButton)
public:
    // Designer data
    EventPoint eventPoint = EventPoint::OnConnect;
    bool withoutScriptEvent = false;

    // Lifecycle
    void Start() override;

protected:
    // Counts a use unless the scene wiring does all counting.
    void ActivateButton();
};

} // namespace game
