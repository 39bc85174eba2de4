/*
 * Turns the pointer's position into a velocity once per Update, and LookInput multiplies it back
 * into a frame's drag: 12 pixels in 0.02 s are stored as 600 and read as 12.
 */
#include "game/player/Lookpad.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void Lookpad::Start() {
    eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
    if (!group) group = GetGameObject()->AddComponent<eng::CanvasGroup>();
    _canvasGroup = group;
    group->SetAlpha(0.0f);
}

void Lookpad::Update() {
    const float dt = eng::Time::deltaTime();
    _touchInput = dt > 0.0f ? (_dragInput - _prevDelta) / dt : eng::Vector2(0, 0);
    _prevDelta = _dragInput;
}

void Lookpad::OnPointerDown(eng::PointerEventData& e) {
    e.Use();
    _isPressed = true;
    // Both positions start at the touch point, so the first Update measures no jump from where the
    // last drag ended.
    _prevDelta = _dragInput = e.position;
}

void Lookpad::OnDrag(eng::PointerEventData& e) {
    e.Use();
    _dragInput = e.position;
}

void Lookpad::OnEndDrag(eng::PointerEventData&) { Release(); }

void Lookpad::OnPointerUp(eng::PointerEventData&) { Release(); }

void Lookpad::Release() {
    _isPressed = false;
    _touchInput = {0, 0};
}

eng::Vector2 Lookpad::LookInput() const { return _touchInput * eng::Time::deltaTime(); }

ENG_REFLECT(Lookpad, eng::Component) {}

} // namespace game
