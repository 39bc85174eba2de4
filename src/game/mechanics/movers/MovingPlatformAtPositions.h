#pragma once
// MovingPlatformAtPositions: a platform that moves or turns through a list
// of set poses and completes at each stop.
//   MoveToNextPos runs the list forwards and backwards (1, 2, 3, 3, 2, 1, 1,
//   2, ...): at either end the end position is the goal of two calls in a
//   row; each move takes its distance times progressSpeed, linear.
//   RotateToNextPos / RotateToBackPos step round the list as local Euler
//   angles, wrapping, in progressSpeed seconds, the shortest way; a turn
//   running ignores further turns.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class MovingPlatformAtPositions : public ActionObject {
    ENG_TYPE(MovingPlatformAtPositions)
public:
    // Designer data
    std::vector<eng::Vector3> targetPositions; // local positions for moving, local Euler angles for turning
    bool stoper = false; // while true (also while a turn runs) the operations are ignored

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void MoveToNextPos();
    void RotateToNextPos();
    void RotateToBackPos();
    // Stops where it stands (sounds and tweens) and ignores the operations from now on.
    void Stoper();

    // State
    int32_t CurPos() const { return curPos; }

private:
    void TurnTo(int32_t index);

    int32_t curPos = 0;
    int32_t step = 1;
};

} // namespace game
