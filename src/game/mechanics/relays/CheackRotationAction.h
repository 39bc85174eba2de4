#pragma once
// CheackRotationAction: reads how far its parent has tilted about its own
// right axis since the start, in whole degrees from -180 to 179 (read to a
// thousandth, then rounded half to even), and raises
// OnTrue at trueX, OnFalse at 90 or at trueX - 90, nothing otherwise.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class CheackRotationAction : public eng::Component {
    ENG_TYPE(CheackRotationAction)
public:
    // Designer data
    eng::EventList<> OnTrue;
    eng::EventList<> OnFalse;
    float trueX = 0.0f; // degrees

    // Lifecycle
    // Takes the parent's up direction as the untilted one.
    void Start() override;

    // Operations
    void Cheack();
    // The parent's tilt from the start, rounded half to even; exactly 180 reads -180.
    int TiltAngle() const;

private:
    eng::Vector3 _up{0, 1, 0};
};

} // namespace game
