/*
 * Keeps one consent window's selection under control while it is active. Activate links the
 * controls, remembers what was selected before and selects the default; from then on Update reads
 * the input once per frame and either cancels, brings a lost selection back, or steps through the
 * order. Selection changes made here go through Select, which also records the control in
 * _lastSelected, the starting point for stepping and restoring. Deactivate undoes the takeover,
 * and the static count behind IsAnyActive stays right only while each activation is matched by one
 * deactivation.
 */
#include "game/consent/GDPRWindowNavigation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/StandaloneInputModule.h"
#include "game/consent/GDPRWindowFocusHighlight.h"

namespace game {

using eng::Input;
using eng::KeyCode;

void GDPRWindowNavigation::Awake() {
    _focusToken = eng::Application::OnFocusChanged.Subscribe(
        eng::WeakCallback(this, &GDPRWindowNavigation::OnFocusChanged));
}

// Deactivate returns at once if the window was already closed, so destroying it in either state
// keeps the active count balanced.
void GDPRWindowNavigation::OnDestroy() {
    eng::Application::OnFocusChanged.Unsubscribe(_focusToken);
    Deactivate();
}

void GDPRWindowNavigation::Activate(eng::Selectable* defaultSelectable,
                                    const std::vector<eng::Selectable*>& order) {
    _order.assign(order.begin(), order.end());
    _defaultSelectable = defaultSelectable;
    _lastSelected = defaultSelectable;
    _isRestorePending = false;
    for (size_t k = 0; k < order.size(); ++k) {
        eng::Selectable* control = order[k];
        if (!control) continue;
        eng::Navigation links;
        links.mode = eng::Navigation::Mode::Explicit;
        // The ends link to null, so plain moves stop there, while Tab wraps through Step. With
        // controls A, B, C, B links up to A and down to C, and A has no upward link.
        links.selectOnUp = k > 0 ? order[k - 1] : nullptr;
        links.selectOnDown = k + 1 < order.size() ? order[k + 1] : nullptr;
        control->navigation = links;
        // A second Activate on the same controls must not stack a second highlight.
        if (!control->GetComponent<GDPRWindowFocusHighlight>())
            control->GetGameObject()->AddComponent<GDPRWindowFocusHighlight>();
    }
    eng::EventSystem* es = eng::EventSystem::Current();
    // Must be read before Select below replaces the selection, or Deactivate would have nothing to
    // hand back.
    _previousSelection = es ? es->GetCurrentSelectedGameObject() : nullptr;
    // Activating again while active refreshes the order but counts the window only once.
    if (!_isActive) {
        _isActive = true;
        ++_activeCount;
    }
    // Without touch, or with a gamepad plugged in, the player is expected to navigate by keys.
    bool gamepad = false;
    // An empty joystick name does not count as a plugged-in gamepad.
    for (const std::string& name : Input::GetJoystickNames())
        gamepad = gamepad || !name.empty();
    GDPRWindowFocusHighlight::SetNavigatingWithoutPointer(gamepad || !Input::TouchSupported());
    Select(defaultSelectable);
}

void GDPRWindowNavigation::Deactivate() {
    if (!_isActive) return;
    _isActive = false;
    _isRestorePending = false;
    --_activeCount;
    eng::EventSystem* es = eng::EventSystem::Current();
    // If the selection has already moved outside this window, it belongs to something else and is
    // left alone.
    if (!es || !IsInsideWindow(es->GetCurrentSelectedGameObject())) return;
    eng::GameObject* previous = _previousSelection.Get();
    // A previous object that is gone or hidden cannot take the selection, so it is cleared
    // instead.
    es->SetSelectedGameObject(previous && previous->ActiveInHierarchy() ? previous : nullptr);
}

void GDPRWindowNavigation::Update() {
    if (!_isActive) return;
    eng::EventSystem* es = eng::EventSystem::Current();
    if (!es) return;
    NavigationInput input = ReadInput();
    // The frame ends after the action, since it may close this window. Without an action, cancel
    // falls through and does not count as navigation input.
    if (input.Cancel && Cancelled) {
        Cancelled();
        return;
    }
    if (input.Tab != 0 || input.Any) {
        GDPRWindowFocusHighlight::SetNavigatingWithoutPointer(true);
    } else {
        bool pointer = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
        // Only a touch that begins this frame switches the mode; a finger already resting on the
        // screen does not.
        for (int i = 0; i < Input::TouchCount() && !pointer; ++i)
            pointer = Input::GetTouch(i).phase == eng::TouchPhase::Began;
        if (pointer) GDPRWindowFocusHighlight::SetNavigatingWithoutPointer(false);
    }

    eng::GameObject* selected = es->GetCurrentSelectedGameObject();
    if (!IsInsideWindow(selected)) {
        // Restoring takes two frames: the first navigation input outside the window only sets the
        // flag, and the next Update selects again if the selection is still outside. Input in that
        // second frame is not also used as a move.
        if (_isRestorePending) {
            _isRestorePending = false;
            RestoreSelection();
        } else if (input.Any) {
            _isRestorePending = true; // the next frame brings it back
        }
        return;
    }
    _isRestorePending = false;
    // Picks up selections made by the pointer or the input module, so Tab continues from where the
    // player really is.
    if (auto* control = selected->GetComponent<eng::Selectable>(); control && control != _lastSelected.Get())
        _lastSelected = control;
    if (input.Tab != 0) {
        Select(Step(_lastSelected.Get(), input.Tab, true));
        return;
    }
    // The standard module moves along the explicit links and submits by itself.
    if (UsesStandardInputModule(*es)) return;
    // Reached only when the standard module is not navigating; otherwise one key press would move
    // two places or submit twice.
    if (input.Move != 0) {
        Select(Step(_lastSelected.Get(), input.Move, false));
    } else if (input.Submit) {
        eng::BaseEventData data;
        data.eventSystem = es;
        eng::ExecuteEvents::Execute<eng::ISubmitHandler>(selected, data, &eng::ISubmitHandler::OnSubmit);
    }
}

GDPRWindowNavigation::NavigationInput GDPRWindowNavigation::ReadInput() {
    NavigationInput input;
    if (Input::GetKeyDown(KeyCode::Tab))
        input.Tab = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1;
    if (Input::GetKeyDown(KeyCode::UpArrow))
        input.Move = -1;
    else if (Input::GetKeyDown(KeyCode::DownArrow))
        input.Move = 1;
    input.Submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                   Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::JoystickButton0);
    input.Cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1);
    ReadStick(input);
    // ReadStick has to run first, because it may set Move or Any. Left and right move nothing here
    // but still count as navigation, enough to show the highlight or bring the selection back.
    input.Any = input.Any || input.Tab != 0 || input.Move != 0 || input.Submit ||
                Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow);
    return input;
}

void GDPRWindowNavigation::ReadStick(NavigationInput& input) {
    const float h = Axis("Horizontal", _hasHorizontalAxis), v = Axis("Vertical", _hasVerticalAxis);
    const bool neutral = std::hypot(h, v) < StickThreshold;
    // Acts only on the frame the stick leaves rest, so holding it gives one move. For h = 0.3 and
    // v = 0.6 the lean is about 0.67, past 0.5, and the larger positive v gives Move = -1, up. A
    // key's move takes precedence, and a mostly sideways lean sets only Any.
    if (!neutral && _isStickNeutral) {
        if (input.Move == 0 && std::abs(v) > std::abs(h)) input.Move = v > 0 ? -1 : 1;
        input.Any = true;
    }
    _isStickNeutral = neutral;
}

float GDPRWindowNavigation::Axis(const char* name, AxisPresence& presence) {
    // Each axis is looked up once per process and the result is shared by all windows; an absent
    // axis reads as centred.
    if (presence == AxisPresence::Untested)
        presence = Input::HasAxis(name) ? AxisPresence::Yes : AxisPresence::No;
    return presence == AxisPresence::Yes ? Input::GetAxisRaw(name) : 0.0f;
}

void GDPRWindowNavigation::Select(eng::Selectable* control) {
    eng::EventSystem* es = eng::EventSystem::Current();
    // A refused control leaves both the current selection and _lastSelected as they were.
    if (!es || !control || !control->GetGameObject()->ActiveInHierarchy() || !control->IsInteractable())
        return;
    es->SetSelectedGameObject(control->GetGameObject());
    _lastSelected = control;
}

eng::Selectable* GDPRWindowNavigation::Step(eng::Selectable* from, int direction, bool wrap) const {
    const int count = int(_order.size());
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (from && _order[size_t(i)].Get() == from) index = i;
    // Also covers an empty order, so the modulo below never divides by zero.
    if (index < 0) return _defaultSelectable.Get();
    int target = index + direction;
    // Adding count keeps the index non-negative: with three controls, stepping back from 0 gives
    // -1, then 2; stepping forward from 2 gives 3, then 0.
    if (wrap) return _order[size_t(((target % count) + count) % count)].Get();
    return target < 0 || target >= count ? from : _order[size_t(target)].Get();
}

bool GDPRWindowNavigation::IsInsideWindow(const eng::GameObject* go) const {
    return go && go->GetTransform()->IsChildOf(GetTransform());
}

void GDPRWindowNavigation::RestoreSelection() {
    // Falls back to the default when the last selected control no longer exists.
    Select(_lastSelected ? _lastSelected.Get() : _defaultSelectable.Get());
}

void GDPRWindowNavigation::OnFocusChanged(bool focused) {
    if (!focused || !_isActive) return;
    eng::EventSystem* es = eng::EventSystem::Current();
    if (es && !IsInsideWindow(es->GetCurrentSelectedGameObject())) RestoreSelection();
}

bool GDPRWindowNavigation::UsesStandardInputModule(const eng::EventSystem& es) {
    // With navigation events off, or another kind of module, Update has to move and submit itself.
    return es.sendNavigationEvents && dynamic_cast<eng::StandaloneInputModule*>(es.CurrentInputModule());
}

ENG_REFLECT(GDPRWindowNavigation, eng::Component) {}

} // namespace game
