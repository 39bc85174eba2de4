#pragma once
// Lookpad: an invisible touch pad that measures how fast the finger drags
// across it (pixels per second).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class CanvasGroup;
}

namespace game {

class Lookpad : public eng::Component,
                public eng::IPointerDownHandler,
                public eng::IPointerUpHandler,
                public eng::IDragHandler,
                public eng::IEndDragHandler {
    ENG_TYPE(Lookpad)
public:
    // Lifecycle
    void Start() override;
    void Update() override;

    // Pointer
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

    // Reading
    // The drag velocity times this frame's duration (the drag of this frame).
    eng::Vector2 LookInput() const;
    bool IsPressed() const { return _isPressed; }

private:
    void Release();

    eng::Vector2 _touchInput{0, 0};
    eng::Vector2 _prevDelta{0, 0};
    eng::Vector2 _dragInput{0, 0};
    bool _isPressed = false;
    eng::Ref<eng::CanvasGroup> _canvasGroup;
};

} // namespace game
