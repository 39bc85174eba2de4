#pragma once
// Joystick: an on-screen stick. Pressing and dragging on its object moves the
// handle inside the background; Horizontal/Vertical read -1..1 (length at
// most 1, 0 inside the dead zone), back to 0 on release. A floating stick
// moves its background to where the press began. SetInput drives it from code
// (the scripted player).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class RectTransform;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    ENG_TYPE(Joystick)
public:
    enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    // How far the handle travels, in background radii.
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool floating = false;

    void Start() override;
    void OnDisable() override;

    // Reading
    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vector2 Direction() const { return _input; }
    bool IsHeld() const { return _held; }

    // Driving from code
    void SetInput(Vector2 value);
    void ReleaseInput();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    Vector2 Shape(Vector2 raw) const;
    void MoveHandle();

    Vector2 _input{0, 0};
    Vector2 _restPosition{0, 0};
    bool _held = false;
    int _pointerId = 0;
};

} // namespace eng
