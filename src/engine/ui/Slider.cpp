/*
 * Turns pointer presses, drags and arrow keys into a number, and that number into the anchors of
 * two rectangles. The input handlers work out a fraction or a step and go through SetValue to Set,
 * which clamps, stores, moves the rectangles and then notifies. The fields are public and can be
 * written directly, so reads pass through Clamp instead of relying on what is stored.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(Slider, eng::Selectable) {
    ENG_FIELD(fillRect);
    ENG_FIELD(handleRect);
    ENG_FIELD(direction);
    ENG_FIELD(minValue);
    ENG_FIELD(maxValue);
    ENG_FIELD(wholeNumbers);
    ENG_FIELD(value);
    ENG_FIELD(onValueChanged);
    ENG_METHOD(SetValue);
    ENG_METHOD(SetValueWithoutNotify);
    ENG_METHOD(SetNormalizedValue);
}

int Slider::Axis() const {
    return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// The bounds are sorted first, so a range whose minValue is above maxValue still clamps: with 10
// to 0, an input of 12 becomes 10.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::GetValue() const { return Clamp(value); }

float Slider::GetNormalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, GetValue());
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::Set(float v, bool notify) {
    // The old value is compared in its clamped form: with a range of 0 to 1 and a raw field of 5,
    // setting 1 raises no event. The rectangles move before the event, so listeners find them up
    // to date.
    float before = GetValue();
    value = Clamp(v);
    UpdateVisuals();
    if (notify && value != before) onValueChanged.Invoke(value);
}

void Slider::UpdateVisualState() {
    Selectable::UpdateVisualState();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 aMin = fill->anchorMin, aMax = fill->anchorMax;
        // At n = 0.25 a reversed fill spans 0.75 to 1, a normal one 0 to 0.25. The other axis
        // keeps its anchors.
        if (Reversed()) {
            aMin[axis] = 1 - n;
            aMax[axis] = 1;
        } else {
            aMin[axis] = 0;
            aMax[axis] = n;
        }
        if (aMin != fill->anchorMin || aMax != fill->anchorMax) fill->SetAnchors(aMin, aMax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 aMin = handle->anchorMin, aMax = handle->anchorMax;
        aMin[axis] = aMax[axis] = Reversed() ? 1 - n : n;
        if (aMin != handle->anchorMin || aMax != handle->anchorMax) handle->SetAnchors(aMin, aMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Where the value runs: the handle's sliding area, else the fill's.
    RectTransform* area = nullptr;
    for (RectTransform* r : {handleRect.Get(), fillRect.Get()}) {
        if (!r || area) continue;
        if (Transform* p = r->GetTransform()->GetParent())
            area = p->GetGameObject()->GetComponent<RectTransform>();
    }
    if (!area) return;
    Rect rect = area->GetRect();
    const int axis = Axis();
    float size = axis == 0 ? rect.width : rect.height;
    if (size <= 0) return;
    Vector2 local = area->ScreenPointToLocal(e.position);
    // Subtracting the rectangle's origin makes the pivot irrelevant: x = -100, width 200 and local
    // 50 give 0.75, or 0.25 once reversed.
    float t = Mathf::Clamp01((local[axis] - (axis == 0 ? rect.x : rect.y)) / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

// The input module sets the threshold again at each press and then calls this, so a drag here
// starts with the first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    const int axis = Axis();
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    float sign = Reversed() ? -1.0f : 1.0f;
    // A key along the axis is consumed even at the end of the range; keys across it fall through
    // to the base class. With RightToLeft and 0 to 20, Right takes 10 to 8.
    if (axis == 0 && (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)) {
        SetValue(GetValue() + (e.moveDir == MoveDirection::Right ? step : -step) * sign);
        return;
    }
    if (axis == 1 && (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down)) {
        SetValue(GetValue() + (e.moveDir == MoveDirection::Up ? step : -step) * sign);
        return;
    }
    Selectable::OnMove(e);
}

} // namespace eng
