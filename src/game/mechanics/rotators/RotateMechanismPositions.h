#pragma once
// RotateMechanismPositions: a mechanism that stops at set angles. The next
// and previous position wrap round the list; each turn raises the
// position's actions before and after it, and TryAction uses the position
// it stands at. While a turn or a timed action runs the mechanism ignores
// every call.
//   with ActionBeforeDuration > 0: ActionBeforeRotate, wait, turn,
//     ActionAfterRotate, wait ActionAfterDuration, free
//   otherwise: ActionBeforeRotate, ActionAfterRotate, turn, ActionAfterRotate
//     again, free
// A position's timed action runs once: afterwards it is locked and
// TryAction there raises actionLocked.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace game {

class RotateMechanismPositions : public eng::Component {
    ENG_TYPE(RotateMechanismPositions)
public:
    // One stop of the mechanism.
    struct RotatePosition : eng::Record {
        ENG_TYPE(RotatePosition)
    public:
        eng::Vector3 LocalRotation{0, 0, 0}; // local Euler angles, reached through the whole difference
        eng::EventList<> ActionBeforeRotate;
        float ActionBeforeDuration = 0.0f;
        eng::EventList<> ActionAfterRotate;
        float ActionAfterDuration = 0.0f;
        eng::EventList<> Action;
        float ActionDuration = 0.0f;
        bool IsLocked = false;
    };

    // Designer data
    std::vector<RotatePosition> positions;
    float rotateDuration = 1.0f;
    eng::EventList<> actionLocked;

    // Lifecycle
    // Turns to the current position in 0.1 s.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void NexntPosition();
    void PreviousPos();
    // Uses the current position: its Action, or actionLocked once it is locked.
    void TryAction();

    // State
    int32_t CurPos() const { return _curPos; }
    bool CanRotate() const { return _canRotate; }

private:
    void TurnTo(int32_t index, float seconds);
    void Turn(int32_t index, float seconds, bool afterWait);
    eng::Routine TurnAfter(int32_t index, float seconds);
    eng::Routine FreeAfter(float seconds, int32_t lockIndex);

    int32_t _curPos = 0;
    bool _canRotate = false;
};

} // namespace game
