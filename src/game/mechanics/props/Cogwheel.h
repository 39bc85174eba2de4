#pragma once
// Cogwheel: a wheel that turns about its own up axis while switched on.
// Each frame of a turning routine starts one more 1-degree rotation tween
// lasting progressSpeed seconds (earlier ones keep running), so the speed
// follows the frame rate, as the rooms were tuned. Each StartRotate adds
// one more routine; StopRotate ends them all at their next step. Movers
// that touch the wheel read `clockwise`.

#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class Cogwheel : public ActionObject {
    ENG_TYPE(Cogwheel)
public:
    // Designer data
    bool clockwise = false; // +1 degree a step when true, -1 otherwise
    bool onWork = false;    // switched on

    // Operations
    // Switches on and starts one more turning routine.
    void StartRotate();
    // Switches off; the running routines end at their next step.
    void StopRotate();

    bool Stoped() const { return stoped; }

private:
    eng::Routine Turn();

    bool stoped = false;
};

} // namespace game
