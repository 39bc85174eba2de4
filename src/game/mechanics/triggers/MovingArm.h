#pragma once
// MovingArm: a lever that moves once when the hand lets go of it. The hand
// rides along (busy, deaf to the controls), then goes home and the trigger
// completes. ReturnPlatform moves it back to where it stood when play began.

#include "engine/data/Reflection.h"
#include "game/mechanics/triggers/MovingArmBase.h"

namespace game {

class MovingArm : public MovingArmBase {
    ENG_TYPE(MovingArm)
public:
    // Lifecycle
    void Start() override;

    // Operations
    // Moves to the target pose carrying the attached hand; then the hand goes home and the trigger completes.
    void MovePlatform();
    // Sends the attached hand home and moves back to the start pose.
    void ReturnPlatform();

private:
    void MoveComplete();
};

} // namespace game
