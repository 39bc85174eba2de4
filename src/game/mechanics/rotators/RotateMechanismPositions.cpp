/*
 * _canRotate is the one gate for turns and timed actions: TurnTo and TryAction close it, and the
 * end of the tween or the FreeAfter routine opens it again. NexntPosition and PreviousPos choose
 * the index and pass it to TurnTo, which reaches Turn either directly or through the wait in
 * TurnAfter. If Start finds bad data the gate stays closed, which keeps the modulo and the
 * indexing away from an empty list.
 */
#include "game/mechanics/rotators/RotateMechanismPositions.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"

namespace game {

namespace {

constexpr float FirstTurnSeconds = 0.1f;
constexpr int32_t NoLock = -1;

} // namespace

void RotateMechanismPositions::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // Opened before the first turn, because TurnTo returns at once while the gate is closed.
    _canRotate = true;
    TurnTo(_curPos, FirstTurnSeconds);
}

std::vector<eng::DataIssue> RotateMechanismPositions::CheckData() const {
    if (!positions.empty()) return {};
    return {{"positions", "list the angles the mechanism stops at"}};
}

void RotateMechanismPositions::NexntPosition() {
    if (!_canRotate) return; // a turn or a timed action runs (or bad designer data)
    // Wraps past the end: with 3 positions, index 2 gives (2 + 1) % 3 = 0. The index moves before
    // the turn, so CurPos already names the target while the mechanism is turning.
    _curPos = (_curPos + 1) % int32_t(positions.size());
    TurnTo(_curPos, rotateDuration);
}

void RotateMechanismPositions::PreviousPos() {
    if (!_canRotate) return; // a turn or a timed action runs (or bad designer data)
    const int32_t count = int32_t(positions.size());
    // Adding count keeps the dividend from going negative, since % in C++ keeps its sign: from 0
    // with 3 positions, (0 - 1 + 3) % 3 = 2.
    _curPos = (_curPos - 1 + count) % count;
    TurnTo(_curPos, rotateDuration);
}

void RotateMechanismPositions::TryAction() {
    if (!_canRotate) return; // a turn or a timed action runs (or bad designer data)
    RotatePosition& p = positions[size_t(_curPos)];
    if (p.IsLocked) {
        actionLocked.Invoke();
        return;
    }
    p.Action.Invoke();
    // An action without a duration ends here: the gate stays open and the position is not locked,
    // so it can be used again.
    if (p.ActionDuration <= 0.0f) return;
    _canRotate = false;
    StartCoroutine(FreeAfter(p.ActionDuration, _curPos));
}

void RotateMechanismPositions::TurnTo(int32_t index, float seconds) {
    if (!_canRotate) return; // one turn at a time
    // Closed before ActionBeforeRotate is raised, so a handler that asks for another turn or
    // action is ignored.
    _canRotate = false;
    RotatePosition& p = positions[size_t(index)];
    p.ActionBeforeRotate.Invoke();
    if (p.ActionBeforeDuration > 0.0f) {
        StartCoroutine(TurnAfter(index, seconds));
        return;
    }
    p.ActionAfterRotate.Invoke();
    Turn(index, seconds, false);
}

eng::Routine RotateMechanismPositions::TurnAfter(int32_t index, float seconds) {
    co_await eng::WaitForSeconds(positions[size_t(index)].ActionBeforeDuration);
    Turn(index, seconds, true);
}

// The turn itself; at its end ActionAfterRotate, then either the after-wait or free at once.
void RotateMechanismPositions::Turn(int32_t index, float seconds, bool afterWait) {
    eng::Tweens::LocalRotate(GetTransform(), positions[size_t(index)].LocalRotation, seconds,
                             eng::RotateMode::FastBeyond360)
        .OnComplete(eng::WeakCallback(this, [index, afterWait](RotateMechanismPositions& self) {
            // Looked up by index when the turn ends; a reference taken at its start would dangle
            // if the vector had reallocated meanwhile.
            RotatePosition& p = self.positions[size_t(index)];
            p.ActionAfterRotate.Invoke();
            // With an after-wait the gate stays closed until FreeAfter ends, and NoLock makes that
            // routine free the mechanism without locking the position. Without one,
            // ActionAfterDuration is not used.
            if (afterWait)
                self.StartCoroutine(self.FreeAfter(p.ActionAfterDuration, NoLock));
            else
                self._canRotate = true;
        }));
}

eng::Routine RotateMechanismPositions::FreeAfter(float seconds, int32_t lockIndex) {
    co_await eng::WaitForSeconds(seconds);
    // Freeing and locking follow each other with no suspension between them, so the finished timed
    // action cannot be started again in the gap.
    _canRotate = true;
    if (lockIndex != NoLock) positions[size_t(lockIndex)].IsLocked = true;
}

ENG_REFLECT(RotateMechanismPositions, eng::Component) {
    ENG_FIELD(positions);
    ENG_FIELD(rotateDuration);
    ENG_FIELD(actionLocked);
    ENG_METHOD(NexntPosition);
    ENG_METHOD(PreviousPos);
    ENG_METHOD(TryAction);
}

ENG_REFLECT_NESTED(RotateMechanismPositions, RotatePosition, eng::Record) {
    ENG_FIELD(LocalRotation);
    ENG_FIELD(ActionBeforeRotate);
    ENG_FIELD(ActionBeforeDuration);
    ENG_FIELD(ActionAfterRotate);
    ENG_FIELD(ActionAfterDuration);
    ENG_FIELD(Action);
    ENG_FIELD(ActionDuration);
    ENG_FIELD(IsLocked);
}

} // namespace game
