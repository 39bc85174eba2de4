#pragma once
// Player input: keys, mouse buttons and pointer position, touches, the
// gamepads' sticks and names, and whether the device has a touch screen.
//
// Events are injected (by the window, the scripted player or tests) at any
// time and applied together at the start of the input phase of the next
// frame; "Down"/"Up" are true for the one frame in which the change applied.
// Positions are screen pixels with the origin at the bottom left, y up.
// A touch that begins and ends within one frame ends in the next, so every
// touch is seen as Began once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    JoystickButton0,
    JoystickButton1,
    // The Enter key of the numeric keypad (Return is the main one).
    KeypadEnter,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Reading
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    // Text typed this frame (UTF-8).
    static const std::string& InputString();
    // True while the mouse follows a finger (the window moves it with touches, as phones do);
    // code that reads the touches ignores such a mouse, so a touch is not handled twice.
    static bool MouseFromTouch();

    // Gamepads and device
    // An axis of the first gamepad as it stands, -1..1: "Horizontal" (left stick, right positive) and
    // "Vertical" (left stick, up positive); 0 without a gamepad and for a name that is no axis.
    static float GetAxisRaw(std::string_view axisName);
    // Whether an axis of that name exists.
    static bool HasAxis(std::string_view axisName);
    // One name per gamepad seen since start-up, in connection order; empty for one unplugged since.
    static const std::vector<std::string>& GetJoystickNames();
    // Whether the device has a touch screen.
    static bool TouchSupported();

    // Feeding (any time; applied at the next input phase)
    static void InjectKey(KeyCode key, bool down);
    // `fromTouch`: the platform made this mouse event from a touch.
    static void InjectMouseButton(int button, bool down, bool fromTouch = false);
    static void InjectMouseMove(Vector2 position, bool fromTouch = false);
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void InjectText(const std::string& utf8);
    // A new position of a gamepad axis ("Horizontal", "Vertical"; other names are ignored).
    static void InjectAxis(std::string_view axisName, float value);
    // The gamepad list and the touch screen, as the window (or a test) finds them; applied at once.
    static void SetJoystickNames(std::vector<std::string> names);
    static void SetTouchSupported(bool supported);

    // Frame
    // Applies the injected events; called once per frame at the start of the input phase.
    static void BeginFrame();
    // BeginFrame unless it already ran during the current world frame; true when it ran.
    // Every module of the input phase calls this, so events are applied exactly once.
    static bool BeginFrameOnce();
    // Forgets all state (tests).
    static void Reset();
};

} // namespace eng
