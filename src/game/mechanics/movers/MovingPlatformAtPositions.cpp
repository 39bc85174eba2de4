/*
 * Steps a platform through a list of vectors, read as local positions by MoveToNextPos and as
 * local angles by the two turns. curPos is shared by both uses, but a move changes it on arrival
 * and a turn at its start. Moves run back and forth along the list, while turns wrap round it.
 * stoper serves both as the stop switch and as the busy mark of a turn.
 */
#include "game/mechanics/movers/MovingPlatformAtPositions.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/movers/MovingPlatform.h"

namespace game {

void MovingPlatformAtPositions::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> MovingPlatformAtPositions::CheckData() const {
    if (!targetPositions.empty()) return {};
    return {{"targetPositions", "list the poses the platform stops at"}};
}

void MovingPlatformAtPositions::MoveToNextPos() {
    if (stoper) return;                  // stopped, or a turn runs
    if (targetPositions.empty()) return; // bad designer data: reported at start
    eng::Transform* t = GetTransform();
    eng::Tweens::Kill(t);
    // The goal is the entry curPos already names. A call made during a move heads for the same
    // entry, as the index has not advanced yet.
    const eng::Vector3 goal = targetPositions[size_t(curPos)];
    eng::Tweens::LocalMove(t, goal, MovingPlatform::TravelSeconds(*t, goal, progressSpeed))
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::WeakCallback(this, [](MovingPlatformAtPositions& self) {
            self.ProgressComplete();
            const int32_t before = self.curPos;
            self.curPos += self.step;
            // Stepping off either end restores the index and reverses the step: with 3 poses and
            // step 1, index 2 becomes 3, goes back to 2, and the step is now -1.
            if (self.curPos == -1 || self.curPos == int32_t(self.targetPositions.size())) {
                self.curPos = before;
                self.step = -self.step;
            }
        }));
}

void MovingPlatformAtPositions::RotateToNextPos() {
    if (stoper || targetPositions.empty()) return; // busy, stopped or bad designer data
    TurnTo((curPos + 1) % int32_t(targetPositions.size()));
}

void MovingPlatformAtPositions::RotateToBackPos() {
    if (stoper || targetPositions.empty()) return; // busy, stopped or bad designer data
    const int32_t count = int32_t(targetPositions.size());
    // Adding count keeps the remainder from going negative: from 0 with 3 poses, (0 - 1 + 3) % 3 =
    // 2.
    TurnTo((curPos - 1 + count) % count);
}

void MovingPlatformAtPositions::TurnTo(int32_t index) {
    stoper = true; // busy until the turn ends
    eng::Transform* t = GetTransform();
    // Ends a move still under way, whose arrival would otherwise step curPos on from the index set
    // below.
    eng::Tweens::Kill(t);
    curPos = index;
    // The turn takes progressSpeed seconds whatever the angle, unlike a move, where that value is
    // multiplied by the distance; a negative one is raised to 0.
    eng::Tweens::LocalRotate(t, targetPositions[size_t(index)], std::max(0.0f, progressSpeed))
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::WeakCallback(this, [](MovingPlatformAtPositions& self) {
            self.ProgressComplete();
            // Cleared after ProgressComplete, so a move or turn requested during completion is
            // still ignored.
            self.stoper = false;
        }));
}

void MovingPlatformAtPositions::Stoper() {
    stoper = true;
    eng::AudioManager::Current().StopAllSoundsOfTransform(GetTransform());
    eng::Tweens::Kill(GetTransform());
}

ENG_REFLECT(MovingPlatformAtPositions, ActionObject) {
    ENG_FIELD(targetPositions);
    ENG_FIELD(stoper);
    ENG_METHOD(MoveToNextPos);
    ENG_METHOD(RotateToNextPos);
    ENG_METHOD(RotateToBackPos);
    ENG_METHOD(Stoper);
}

} // namespace game
