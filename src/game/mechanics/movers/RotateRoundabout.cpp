/*
 * A coroutine adds one short linear tween per frame, and the stoped flag links it to the two
 * operations: it is tested before each tween, so StartRotate has to clear it before starting the
 * routine.
 */
#include "game/mechanics/movers/RotateRoundabout.h"

#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

void RotateRoundabout::StartRotate() {
    stoped = false;
    StartCoroutine(Turning());
}

void RotateRoundabout::StopRotate() {
    stoped = true;
    // Setting the flag only prevents new tweens; those already started would otherwise run on to
    // their goals.
    eng::Tweens::Kill(GetTransform());
}

eng::Routine RotateRoundabout::Turning() {
    while (!stoped) {
        eng::Transform* t = GetTransform();
        // The goal comes from the world rotation but drives the local one.
        const eng::Quaternion goal = t->GetRotation() * eng::Quat::AngleAxis(-1.0f, eng::Vec3::up);
        eng::Tweens::LocalRotateQuaternion(t, goal, progressSpeed).SetEase(eng::Ease::Linear);
        co_await eng::NextFrame();
    }
}

ENG_REFLECT(RotateRoundabout, ActionObject) {
    ENG_METHOD(StartRotate);
    ENG_METHOD(StopRotate);
}

} // namespace game
