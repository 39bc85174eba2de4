/*
 * Integrates a force into a door position each frame, passes it to the animator and raises events
 * by height. SetCompleted switches Update to a second mode that ignores force and gravity.
 */
#include "game/mechanics/props/GearsDoorShootHelper.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace game {

namespace {
constexpr float MaxProgress = 0.99f;
// Between 0.65 and 0.7 neither event is raised, so a door hovering there does not flip between up
// and down.
constexpr float UpAbove = 0.7f;
constexpr float DownBelow = 0.65f;
} // namespace

void GearsDoorShootHelper::Update() {
    const float dt = eng::Time::deltaTime();
    // This branch returns before the events, so they stay silent while the door opens. From 0 it
    // takes about 1 s.
    if (_completed) {
        if (_animProgress >= MaxProgress) return; // fully open
        _animProgress = eng::Mathf::Clamp(_animProgress + dt, 0.0f, MaxProgress);
        ShowProgress();
        return;
    }
    // With the defaults and a 0.02 s frame, a force of 1 drops to 0.804 and lifts the progress by
    // 0.0804.
    _force -= gravity * dt;
    // Per frame, not scaled by time, as the rooms were tuned.
    _animProgress = eng::Mathf::Clamp(_animProgress + _force * gearRatio, 0.0f, MaxProgress);
    // Clamp returns the limits exactly, so comparing with == works. Without this reset a closed
    // door would gather more downward force every frame.
    if ((_force < 0.0f && _animProgress == 0.0f) || (_animProgress == MaxProgress && _force > 0.0f))
        _force = 0.0f;
    ShowProgress();
    if (_animProgress > UpAbove) onDoorUp.Invoke();
    if (_animProgress < DownBelow) onDoorDown.Invoke();
    if (eng::Input::GetKeyDown(eng::KeyCode::X)) _force = TestAddForce;
}

void GearsDoorShootHelper::ShowProgress() {
    if (gearsAnim) gearsAnim->SetFloat("AnimProgress", _animProgress);
}

ENG_REFLECT(GearsDoorShootHelper, eng::Component) {
    ENG_FIELD(gearsAnim);
    ENG_FIELD(gravity);
    ENG_FIELD(gearRatio);
    ENG_FIELD(TestAddForce);
    ENG_FIELD(onDoorUp);
    ENG_FIELD(onDoorDown);
    ENG_METHOD(AddForce);
    ENG_METHOD(SetCompleted);
}

} // namespace game
