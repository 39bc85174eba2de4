#pragma once
// StaffBlast: a bundle of staffs that bursts apart once. Blast waits its
// delay, raises OnBlast, then frees every staff body with a random push
// (each axis between minDirection and maxDirection) and a random spin
// (a random direction times a strength between the two torque forces).
// Later calls are ignored.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/actions/ActionObject.h"

namespace eng {
class Rigidbody;
}

namespace game {

class StaffBlast : public ActionObject {
    ENG_TYPE(StaffBlast)
public:
    // Designer data
    std::vector<eng::Ref<eng::Rigidbody>> staff;
    eng::Vector3 minDirection{0, 0, 0}; // impulse range, per axis
    eng::Vector3 maxDirection{0, 0, 0};
    float minTorqueForce = 0.0f; // spin impulse range
    float maxTorqueForce = 0.0f;
    eng::EventList<> OnBlast;

    // Operations
    // Bursts after `delay` seconds; ignored once a blast has started.
    void Blast(float delay);

    bool InProcess() const { return inProcess; }

private:
    eng::Routine BlastAfter(float delay);
    void Scatter();

    bool inProcess = false;
};

} // namespace game
