#pragma once
// GDPRWindowNavigation: makes a consent window usable without touch. Added
// to the window object when it shows, it links the window's controls into one
// vertical order, selects a default control, moves the selection with Tab
// and Shift+Tab (wrapping) and, where the standard input module does not do
// it, with the arrow keys or the left stick; it submits with Enter, keypad
// Enter, Space or gamepad button 0, cancels with Escape or gamepad button 1
// (when the window set a Cancelled action), brings a stolen selection back
// and hands the selection back when the window goes away. Every control of
// the order gets a GDPRWindowFocusHighlight.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"

namespace eng {
class EventSystem;
class GameObject;
class Selectable;
} // namespace eng

namespace game {

class GDPRWindowNavigation : public eng::Component {
    ENG_TYPE(GDPRWindowNavigation)
public:
    // How far the stick must lean to count as a move.
    static constexpr float StickThreshold = 0.5f;

    // One frame's reading of the navigation input.
    struct NavigationInput {
        int Move = 0; // -1 up, +1 down
        int Tab = 0;  // +1 Tab, -1 Shift+Tab
        bool Submit = false;
        bool Any = false; // any navigation input (not the pointer)
        bool Cancel = false;
    };

    // What the cancel input does; empty: nothing.
    std::function<void()> Cancelled;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Takes over the selection with `order` top to bottom, `defaultSelectable` selected first.
    void Activate(eng::Selectable* defaultSelectable, const std::vector<eng::Selectable*>& order);
    // Gives the selection back (the window closes).
    void Deactivate();
    bool IsActive() const { return _isActive; }
    // Some consent window navigates now.
    static bool IsAnyActive() { return _activeCount > 0; }

private:
    enum class AxisPresence { Untested, Yes, No };

    NavigationInput ReadInput();
    // The stick's reading this frame: a move when it leaves the rest position.
    void ReadStick(NavigationInput& input);
    static float Axis(const char* name, AxisPresence& presence);
    void Select(eng::Selectable* control);
    // `from` stepped `direction` places along the order (the default for a control outside it).
    eng::Selectable* Step(eng::Selectable* from, int direction, bool wrap) const;
    bool IsInsideWindow(const eng::GameObject* go) const;
    void RestoreSelection();
    void OnFocusChanged(bool focused);
    static bool UsesStandardInputModule(const eng::EventSystem& es);

    std::vector<eng::Ref<eng::Selectable>> _order;
    eng::Ref<eng::Selectable> _defaultSelectable;
    eng::Ref<eng::Selectable> _lastSelected;
    eng::Ref<eng::GameObject> _previousSelection;
    bool _isActive = false;
    bool _isStickNeutral = true;
    bool _isRestorePending = false;
    eng::Event<bool>::Token _focusToken = 0;

    static inline int _activeCount = 0;
    static inline AxisPresence _hasHorizontalAxis = AxisPresence::Untested;
    static inline AxisPresence _hasVerticalAxis = AxisPresence::Untested;
};

} // namespace game
