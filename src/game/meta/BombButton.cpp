/*
 * Plays a timed opening sequence and the press movement of a button. OpeningRoutine waits, sends
 * the camera to its target, waits again and raises OpenEvent, while ButtonDown and ButtonUp
 * separately tween the local height.
 */
#include "game/meta/BombButton.h"

#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/player/CameraMoveController.h"

namespace game {

std::vector<eng::DataIssue> BombButton::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!cameraMoveController)
        issues.push_back({"cameraMoveController", "set it to the hub camera that looks at the room"});
    if (!cameraTarget)
        issues.push_back({"cameraTarget", "set it to the point of the room the camera looks at"});
    return issues;
}

void BombButton::StartOpeningThirdZone() { StartCoroutine(OpeningRoutine()); }

eng::Routine BombButton::OpeningRoutine() {
    co_await eng::WaitForSeconds(LookDelay);
    // Without a camera or target only the look is left out; OpenEvent still follows after both
    // waits.
    if (cameraMoveController && cameraTarget)
        cameraMoveController->AddTarget(cameraTarget.Get(), LookSeconds);
    co_await eng::WaitForSeconds(OpenDelay);
    OpenEvent.Invoke();
}

void BombButton::ButtonDown() {
    // Ends the running tween first, or a quick press and release would both be moving the button.
    eng::Tweens::Kill(GetTransform());
    eng::Tweens::LocalMoveY(GetTransform(), -Travel, PressSeconds).SetRelative();
}

void BombButton::ButtonUp() {
    eng::Tweens::Kill(GetTransform());
    // An absolute height, unlike the relative press, so the button's resting place has to be local
    // y 0.
    eng::Tweens::LocalMoveY(GetTransform(), 0.0f, PressSeconds);
}

ENG_REFLECT(BombButton, eng::Component) {
    ENG_FIELD(cameraMoveController);
    ENG_FIELD(cameraTarget);
    ENG_FIELD(OpenEvent);
    ENG_METHOD(StartOpeningThirdZone);
    ENG_METHOD(ButtonDown);
    ENG_METHOD(ButtonUp);
}

} // namespace game
