/*
 * Queues injected input events and turns them into the state that one frame sees. The Inject calls
 * append to a list under a mutex; BeginFrame takes the whole list, clears the previous frame's
 * edges and applies the events in order. Getters read the resulting state without the lock, so
 * they belong on the thread that runs BeginFrame. Touch events that would hide a begin or an end
 * from readers go back to the front of the queue for the next frame.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/core/World.h"

namespace eng {
namespace {

// One record serves every kind of event. code is a key, a button, a finger id or an axis index,
// and an axis value travels in pos.x.
struct Pending {
    enum Kind { Key, Button, Move, TouchEvt, Text, Axis } kind;
    int code = 0;
    bool down = false;
    Vector2 pos{0, 0};
    TouchPhase phase = TouchPhase::Began;
    std::string text;
    bool fromTouch = false;
};

struct State {
    std::mutex mutex;
    std::vector<Pending> pending;
    // keys holds the lasting level, while keysDown and keysUp hold changes and last one frame. The
    // mouse buttons work the same way.
    std::array<bool, size_t(KeyCode::Count)> keys{}, keysDown{}, keysUp{};
    std::array<bool, 3> buttons{}, buttonsDown{}, buttonsUp{};
    Vector2 mouse{0, 0};
    bool mouseFromTouch = false;
    std::vector<Touch> touches;
    std::string text;
    std::array<float, 2> axes{}; // Horizontal, Vertical
    std::vector<std::string> joystickNames;
    bool touchSupported = false;
    uint64_t begunStep = 0; // World::StepSerial of the last BeginFrame
};

// Built on first use and shared by the whole process, so every world reads the same input.
State& S() {
    static State s;
    return s;
}

// Getters and BeginFrame test this before indexing the arrays; None and Count are both outside the
// range.
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
bool ValidButton(int b) { return b >= 0 && b < 3; }

// Index of a known axis, or -1.
int AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    return -1;
}

} // namespace

bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().keys[size_t(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keysDown[size_t(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keysUp[size_t(k)]; }
// Counts mouse buttons as well as keys, and only presses that began this frame.
bool Input::AnyKeyDown() {
    for (bool b : S().keysDown)
        if (b) return true;
    for (bool b : S().buttonsDown)
        if (b) return true;
    return false;
}
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().buttons[size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().buttonsDown[size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().buttonsUp[size_t(b)]; }
Vector2 Input::MousePosition() { return S().mouse; }
int Input::TouchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    // An index out of range gives a default Touch, so a stale index from an earlier frame does no
    // harm.
    return (i >= 0 && i < int(t.size())) ? t[size_t(i)] : Touch{};
}
const std::string& Input::InputString() { return S().text; }
bool Input::MouseFromTouch() { return S().mouseFromTouch; }

float Input::GetAxisRaw(std::string_view axisName) {
    int axis = AxisIndex(axisName);
    return axis < 0 ? 0.0f : S().axes[size_t(axis)];
}
bool Input::HasAxis(std::string_view axisName) { return AxisIndex(axisName) >= 0; }
const std::vector<std::string>& Input::GetJoystickNames() { return S().joystickNames; }
bool Input::TouchSupported() { return S().touchSupported; }

void Input::InjectAxis(std::string_view axisName, float value) {
    int axis = AxisIndex(axisName);
    // Unknown names are dropped here, which lets BeginFrame index axes without a check.
    if (axis < 0) return;
    std::lock_guard lock(S().mutex);
    Pending p{Pending::Axis, axis, false, {}, {}, {}};
    p.pos.x = std::clamp(value, -1.0f, 1.0f);
    S().pending.push_back(std::move(p));
}
void Input::SetJoystickNames(std::vector<std::string> names) { S().joystickNames = std::move(names); }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

void Input::InjectKey(KeyCode key, bool down) {
    std::lock_guard lock(S().mutex);
    // The code is not checked here; BeginFrame skips invalid keys, and likewise invalid buttons.
    S().pending.push_back({Pending::Key, int(key), down, {}, {}, {}});
}
void Input::InjectMouseButton(int button, bool down, bool fromTouch) {
    std::lock_guard lock(S().mutex);
    S().pending.push_back({Pending::Button, button, down, {}, {}, {}, fromTouch});
}
void Input::InjectMouseMove(Vector2 position, bool fromTouch) {
    std::lock_guard lock(S().mutex);
    S().pending.push_back({Pending::Move, 0, false, position, {}, {}, fromTouch});
}
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    std::lock_guard lock(S().mutex);
    S().pending.push_back({Pending::TouchEvt, fingerId, false, position, phase, {}});
}
void Input::InjectText(const std::string& utf8) {
    std::lock_guard lock(S().mutex);
    Pending p{Pending::Text, 0, false, {}, {}, {}};
    p.text = utf8;
    S().pending.push_back(std::move(p));
}

bool Input::BeginFrameOnce() {
    // A second BeginFrame in the same step would wipe the presses and releases before everyone had
    // read them. While the step serial is 0 steps cannot be told apart, so each call begins a
    // frame.
    if (World::StepSerial() != 0 && S().begunStep == World::StepSerial()) return false;
    BeginFrame();
    return true;
}

void Input::BeginFrame() {
    State& s = S();
    s.begunStep = World::StepSerial();
    std::vector<Pending> events;
    {
        std::lock_guard lock(s.mutex);
        // The swap keeps the lock short. Events injected from here on wait for the next frame.
        events.swap(s.pending);
    }
    // Only edges and text are cleared; levels, axes and the mouse position persist until an event
    // changes them.
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.text.clear();
    // Touches that ended last frame go; the rest are stationary until moved.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // A finger that lifts in the frame it touched down lifts in the next one (and one that
    // touches down again in the frame it lifted), with all its later events: readers see
    // every begin and every end.
    std::vector<Pending> later;
    // Fingers whose remaining events this frame are all put off, so that their order is kept.
    std::vector<int> heldFingers;
    auto held = [&](int finger) {
        return std::find(heldFingers.begin(), heldFingers.end(), finger) != heldFingers.end();
    };
    for (Pending& e : events) {
        switch (e.kind) {
        case Pending::Key:
            if (!ValidKey(KeyCode(e.code))) break;
            // The edge needs a change of level, so a repeated down on a held key gives no new
            // press. Down and up in one batch set both keysDown and keysUp and leave keys false.
            if (e.down && !s.keys[size_t(e.code)]) s.keysDown[size_t(e.code)] = true;
            if (!e.down && s.keys[size_t(e.code)]) s.keysUp[size_t(e.code)] = true;
            s.keys[size_t(e.code)] = e.down;
            break;
        case Pending::Button:
            if (!ValidButton(e.code)) break;
            if (e.down && !s.buttons[size_t(e.code)]) s.buttonsDown[size_t(e.code)] = true;
            if (!e.down && s.buttons[size_t(e.code)]) s.buttonsUp[size_t(e.code)] = true;
            s.buttons[size_t(e.code)] = e.down;
            // Follows the last button or move event, so it tells where the newest mouse input came
            // from.
            s.mouseFromTouch = e.fromTouch;
            break;
        case Pending::Move:
            s.mouse = e.pos;
            s.mouseFromTouch = e.fromTouch;
            break;
        case Pending::TouchEvt: {
            if (held(e.code)) {
                later.push_back(std::move(e));
                break;
            }
            Touch* t = nullptr;
            for (Touch& x : s.touches)
                if (x.fingerId == e.code) t = &x;
            if (!t) {
                if (e.phase != TouchPhase::Began) break; // a finger we never saw go down
                s.touches.push_back(Touch{e.code, e.pos, {0, 0}, TouchPhase::Began});
                break;
            }
            bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
            bool ended = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
            // For Began, Moved, Ended in one batch, the touch reports Began at the moved position
            // and Ended is put off. In the next frame the touch starts as Stationary, so Ended
            // then applies.
            if ((ends && t->phase == TouchPhase::Began) || (ended && e.phase == TouchPhase::Began)) {
                heldFingers.push_back(e.code);
                later.push_back(std::move(e));
                break;
            }
            if (ended) break; // nothing moves a lifted finger
            // Moves within a frame add up: x going from 10 to 14 to 19 gives a delta of 9. A lift
            // adds its last stretch too.
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            // A touch that began this frame reports Began.
            if (t->phase != TouchPhase::Began) t->phase = e.phase;
            break;
        }
        case Pending::Text:
            s.text += e.text;
            break;
        case Pending::Axis:
            // The last value in a frame wins, and it holds until another event for that axis.
            s.axes[size_t(e.code)] = e.pos.x;
            break;
        }
    }
    if (!later.empty()) {
        std::lock_guard lock(s.mutex);
        // Put in front of anything injected since the swap, because these events are older.
        s.pending.insert(s.pending.begin(), std::make_move_iterator(later.begin()),
                         std::make_move_iterator(later.end()));
    }
}

// Also drops queued events, so nothing injected earlier reaches the next frame. Active touches
// vanish without reporting an end.
void Input::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.keys.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.buttons.fill(false);
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.mouse = {0, 0};
    s.mouseFromTouch = false;
    s.touches.clear();
    s.text.clear();
    s.axes.fill(0.0f);
    s.joystickNames.clear();
    s.touchSupported = false;
    // Forgets the last begun step, so BeginFrameOnce can begin a frame again within the same step.
    s.begunStep = 0;
}

} // namespace eng
