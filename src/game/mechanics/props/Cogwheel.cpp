/*
 * Turns the wheel through a coroutine that starts a small rotation tween each frame. StartRotate
 * and StopRotate steer it only through the stoped flag, which the loop tests before each step.
 */
#include "game/mechanics/props/Cogwheel.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace game {

namespace {
constexpr float StepDegrees = 1.0f;
}

void Cogwheel::StartRotate() {
    onWork = true;
    // Cleared before the routine starts, because Turn tests it first and would end without a step.
    stoped = false;
    StartCoroutine(Turn());
}

void Cogwheel::StopRotate() {
    onWork = false;
    stoped = true;
}

eng::Routine Cogwheel::Turn() {
    while (!stoped) {
        eng::Transform* t = GetTransform();
        // The step is multiplied on the right, so it turns about the wheel's own up axis, however
        // the wheel is tilted.
        const eng::Quaternion to =
            t->GetRotation() * eng::Quat::AngleAxis(clockwise ? StepDegrees : -StepDegrees, eng::Vec3::up);
        eng::Tweens::RotateQuaternion(t, to, progressSpeed).SetEase(eng::Ease::Linear);
        co_await eng::NextFrame{};
    }
}

ENG_REFLECT(Cogwheel, ActionObject) {
    ENG_FIELD(clockwise);
    ENG_FIELD(onWork);
    ENG_METHOD(StartRotate);
    ENG_METHOD(StopRotate);
}

} // namespace game
