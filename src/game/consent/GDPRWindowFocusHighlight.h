#pragma once
// GDPRWindowFocusHighlight: shows which control of a consent window is
// selected while the player navigates without a pointer (keyboard, remote,
// gamepad): the control grows by FocusScale and either a plate is drawn
// behind its label (a control whose graphic is a text right under it) or a
// frame around it. GDPRWindowNavigation puts one on every control of its
// order. The navigation mode is process-wide: the last input kind decides.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

namespace game {

class GDPRWindowFocusHighlight : public eng::Component,
                                 public eng::ISelectHandler,
                                 public eng::IDeselectHandler {
    ENG_TYPE(GDPRWindowFocusHighlight)
public:
    static constexpr float FocusScale = 1.08f;
    static constexpr float FrameThickness = 8.0f;
    static constexpr eng::Color OutlineColor{1.0f, 0.78f, 0.05f, 1.0f};
    static inline const eng::Vector2 OutlineDistance{5.0f, -5.0f};
    static constexpr eng::Color PlateColor{1.0f, 0.95f, 0.72f, 1.0f};
    static inline const eng::Vector2 PlatePadding{24.0f, 10.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSelect(eng::BaseEventData& e) override;
    void OnDeselect(eng::BaseEventData& e) override;

    // Navigation mode
    // True while the player navigates without a pointer: highlights show on the selected controls.
    static bool IsNavigatingWithoutPointer() { return _isNavigatingWithoutPointer; }
    // Raises NavigationModeChanged when the value changes.
    static void SetNavigatingWithoutPointer(bool value);
    static inline eng::Event<> NavigationModeChanged;

    // Reading (tests, the window)
    bool IsShown() const { return _isShown; }
    eng::GameObject* Plate() const;
    eng::GameObject* Frame() const;

private:
    void MakePlate();
    void MakeFrame();
    void Refresh();
    void Show(bool shown);
    void FitPlate();

    static inline bool _isNavigatingWithoutPointer = false;

    eng::Vector3 _baseScale{1, 1, 1};
    eng::Ref<eng::Text> _text;
    eng::Ref<eng::Image> _plate;
    eng::Ref<eng::GameObject> _frame;
    bool _isSelected = false;
    bool _isShown = false;
    eng::Event<>::Token _modeToken = 0;
};

} // namespace game
