#pragma once
// RotatePlatform: a platform turned while a hand holds a lever (the per-frame
// turns, wired to a stay event), or turned on and on by looped tweens.
// rotateAxis is degrees per second for the per-frame turns and degrees per
// loop for the looped ones.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace game {

class RotatePlatform : public eng::Component {
    ENG_TYPE(RotatePlatform)
public:
    // Designer data
    eng::Vector3 rotateAxis{0, 0, 0};
    float duration = 1.0f; // seconds per looped turn or single turn

    // Operations
    // One frame's share of the turn about the own axes, at once.
    void RotateRight();
    void RotateLeft();
    // Stops the tweens, then turns by rotateAxis (or its opposite) per `duration`, without end.
    void RotateLoopRight();
    void RotateLoopLeft();
    // Stops the tweens, then one turn by `degrees` about rotateAxis's direction (or the opposite).
    void RotaeRightPos(float degrees);
    void RotaeLeftPos(float degrees);
    void StopRotate();

private:
    void Loop(const eng::Vector3& turn);
    void TurnOnce(const eng::Vector3& turn);
};

} // namespace game
