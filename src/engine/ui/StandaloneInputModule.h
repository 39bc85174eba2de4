#pragma once
// StandaloneInputModule: the standard input module. Touches (each finger its
// own pointer) or else the mouse's left button (unless it only follows a
// finger: Input::MouseFromTouch) give pointer enter/exit, down/up, click and begin-drag/drag/end-drag/drop to
// the topmost interface object under the pointer; the arrow keys move the selection along its navigation
// links (repeating while held), Enter, Space and gamepad button 0 submit, Escape and gamepad button 1 cancel.
// Tab moves down (Shift+Tab up) only with tabNavigation, as windows with their own Tab order handle it.

#include <map>

#include "engine/ui/BaseInputModule.h"
#include "engine/ui/EventData.h"

namespace eng {

class StandaloneInputModule : public BaseInputModule {
    ENG_TYPE(StandaloneInputModule)
public:
    // Held arrow keys repeat after repeatDelay seconds, this many times a second.
    float inputActionsPerSecond = 10.0f;
    float repeatDelay = 0.5f;
    bool tabNavigation = false;

    void OnDisable() override;

    void Process() override;
    bool IsPointerOverGameObject(int pointerId) const override;
    bool Tap(Vector2 screenPoint) override;
    bool Drag(const std::vector<Vector2>& path) override;

    // The pointer's data (nullptr when that pointer is not known).
    const PointerEventData* GetPointerData(int pointerId) const;

    static constexpr int MousePointerId = -1;
    static constexpr int TapPointerId = -100;

private:
    PointerEventData& Pointer(int id);
    void Raycast(PointerEventData& p);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(PointerEventData& p, bool pressed, bool released, bool touch);
    void ProcessMove(PointerEventData& p);
    void ProcessDrag(PointerEventData& p);
    void HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* pressed);
    void ProcessNavigation();
    void ClearPointer(PointerEventData& p);

    std::map<int, PointerEventData> _pointers;
    bool _mouseSeen = false;
    Vector2 _lastMouse{0, 0};
    MoveDirection _heldMove = MoveDirection::None;
    double _nextRepeat = 0;
};

} // namespace eng
