/*
 * Turns a pointer's place over the background into a stick value. Presses and drags go through
 * OnDrag, code goes through SetInput, and both pass Shape before MoveHandle draws the result. One
 * pointer id owns the stick at a time, and ReleaseInput is the common way back to rest.
 */
#include "engine/ui/Joystick.h"

#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(Joystick, eng::Component) {
    ENG_FIELD(background);
    ENG_FIELD(handle);
    ENG_FIELD(handleRange);
    ENG_FIELD(deadZone);
    ENG_FIELD(axisOptions);
    ENG_FIELD(floating);
    ENG_METHOD(ReleaseInput);
}

void Joystick::Start() {
    if (RectTransform* bg = background.Get()) _restPosition = bg->GetAnchoredPosition();
    MoveHandle();
}

void Joystick::OnDisable() { ReleaseInput(); }

// The locked axis is zeroed before measuring, so it counts neither towards the dead zone nor the
// length. (3, 4) becomes (0.6, 0.8); with a dead zone of 0.2, 0.25 stays 0.25, without rescaling.
Vector2 Joystick::Shape(Vector2 raw) const {
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0;
    float length = glm::length(raw);
    if (length <= deadZone || length < 1e-6f) return {0, 0};
    return length > 1.0f ? raw / length : raw;
}

void Joystick::MoveHandle() {
    RectTransform* h = handle.Get();
    RectTransform* bg = background.Get();
    if (!h || !bg) return;
    Vector2 radius = bg->GetSize() * 0.5f;
    h->SetAnchoredPosition(_input * radius * handleRange);
}

void Joystick::SetInput(Vector2 value) {
    _input = Shape(value);
    // Follows the shaped value, so input inside the dead zone counts as not held.
    _held = _input != Vector2(0, 0);
    MoveHandle();
}

void Joystick::ReleaseInput() {
    _input = {0, 0};
    _held = false;
    if (floating)
        if (RectTransform* bg = background.Get()) bg->SetAnchoredPosition(_restPosition);
    MoveHandle();
}

void Joystick::OnPointerDown(PointerEventData& e) {
    // Held and pointer id must be set before OnDrag, which ignores events that do not match them.
    _held = true;
    _pointerId = e.pointerId;
    if (floating)
        if (RectTransform* bg = background.Get())
            bg->GetTransform()->SetPosition({e.position.x, e.position.y, 0});
    OnDrag(e);
}

void Joystick::OnDrag(PointerEventData& e) {
    RectTransform* bg = background.Get();
    if (!bg || !_held || e.pointerId != _pointerId) return;
    Rect screen = bg->GetScreenRect();
    Vector2 radius{screen.width * 0.5f, screen.height * 0.5f};
    if (radius.x <= 0 || radius.y <= 0) return;
    Vector2 center{screen.x + radius.x, screen.y + radius.y};
    // Each axis is divided by its own radius: 30 pixels right of centre with a radius of 50 gives
    // 0.6.
    _input = Shape((e.position - center) / radius);
    MoveHandle();
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != _pointerId) return;
    ReleaseInput();
}

} // namespace eng
