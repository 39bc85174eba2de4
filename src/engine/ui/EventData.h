#pragma once
// What the event system hands to handlers: the pointer's state (screen
// pixels, origin bottom left), a navigation move, or just the event system.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class EventSystem;
class Graphic;

// One hit of a ray cast through the interface.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0; // of the canvas that draws it
    int depth = 0;        // draw position; higher draws later (on top)
    Vector2 screenPosition{0, 0};
    bool IsValid() const { return bool(gameObject); }
};

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    // Set by a handler that consumed the event.
    bool used = false;
    void Use() { used = true; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData : BaseEventData {
    // Pointers: the mouse -1, touches their finger id, scripted taps -100.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // what the pointer is over (the handler object entered last)
    Ref<GameObject> pointerPress;    // what took the press
    Ref<GameObject> rawPointerPress; // what was hit at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag; // what the drag goes to
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = -1.0;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector{0, 0};
};

} // namespace eng
