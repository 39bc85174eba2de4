#pragma once
// RotateHelper: a wheel that spins and coasts: per-frame turns, an endless
// spin, a coast to a stop, a delayed turn to set angles, and single turns
// that raise OnComplete. rotateVector is degrees (per second for the
// per-frame turn); the added turns are about the wheel's own axes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class RotateHelper : public eng::Component {
    ENG_TYPE(RotateHelper)
public:
    // Designer data
    eng::EventList<> OnComplete;
    eng::Vector3 rotateVector{0, 0, 0};
    float duration = 1.0f;

    // Operations
    // One frame's share of rotateVector about the own axes, at once.
    void Rotate();
    // Spins by rotateVector per `duration`, without end (earlier tweens run on).
    void RotateAnim();
    // Stops the tweens and coasts on by a third of rotateVector, easing out.
    void StoppingByInertia();
    // After `delay` seconds, turns to the local Euler angles rotateVector, the shortest way.
    void RotateDeley(float delay);
    // Stops the tweens, turns by rotateVector (or its opposite) once, then raises OnComplete.
    void RotateRight();
    void RotateLeft();

private:
    void TurnOnce(const eng::Vector3& turn);
};

} // namespace game
