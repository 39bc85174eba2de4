#pragma once
// Slider: a value between minValue and maxValue, shown by stretching fillRect
// and placing handleRect along the direction, set by pressing or dragging in
// the handle's (or fill's) parent rectangle and by the arrow keys of its axis
// (a tenth of the range, or 1 for whole numbers). onValueChanged runs on a
// real change.

#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENG_TYPE(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    EventList<float> onValueChanged;

    // Value
    float GetValue() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float GetNormalizedValue() const;
    void SetNormalizedValue(float n);

    void UpdateVisualState() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int Axis() const;
    bool Reversed() const;
};

} // namespace eng
