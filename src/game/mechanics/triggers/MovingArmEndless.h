#pragma once
// MovingArmEndless: a lever that toggles between its start pose and its
// target pose on every release of the hand, carrying the hand along. It
// never completes by itself: each move ends by putting it back into play.

#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/triggers/MovingArmBase.h"

namespace game {

class MovingArmEndless : public MovingArmBase {
    ENG_TYPE(MovingArmEndless)
public:
    // Designer data
    eng::EventList<> OnGoStartPos;          // a move back ended
    eng::EventList<> OnGoTargetPos;         // a move out ended
    eng::EventList<> relatedActionOnTarget; // a move out started with a hand attached
    eng::EventList<> relatedActionOnStart;  // a move back started with a hand attached

    // Lifecycle
    void Start() override;

    // Operations
    // Moves out to the target pose; the next release moves it back.
    void MovePlatform();
    // Moves back to the start pose; the next release moves it out.
    void ReturnPlatform();
    // Drops the run-time listeners of both related-action lists (the scene-wired ones stay).
    void RemoveListenersRelatedAction();

private:
    void ListenOnReturn(void (MovingArmEndless::*step)());
};

} // namespace game
