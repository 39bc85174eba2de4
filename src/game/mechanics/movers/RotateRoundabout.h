#pragma once
// RotateRoundabout: a carousel that turns while switched on. Every frame it
// starts one more tween of its local rotation, lasting progressSpeed
// seconds, towards its world rotation turned by -1 degree about its up
// axis; earlier tweens run on beside it. Under an unturned parent that is a
// steady turn to the left seen from above.

#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class RotateRoundabout : public ActionObject {
    ENG_TYPE(RotateRoundabout)
public:
    // Operations
    void StartRotate();
    // Its tweens stop; the turning routine ends at its next step.
    void StopRotate();

    bool IsStoped() const { return stoped; }

private:
    eng::Routine Turning();

    bool stoped = false;
};

} // namespace game
