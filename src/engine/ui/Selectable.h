#pragma once
// Selectable: base of the controls (buttons, toggles, sliders). It can be
// selected (by a press, by code or by key navigation), shows its state by
// tinting its target graphic, and is interactable only while every canvas
// group above it allows that.
//
// Navigation: Explicit follows the selectOnUp/Down/Left/Right links (none:
// the move does nothing); Automatic, Horizontal and Vertical pick the nearest
// interactable control in the direction (on their axes only).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;
class RectTransform;
class Selectable;

struct Navigation : Record {
    ENG_TYPE(Navigation)
public:
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

struct ColorBlock : Record {
    ENG_TYPE(ColorBlock)
public:
    Color normalColor = Color::White();
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
    ENG_TYPE(Selectable)
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Navigation navigation;
    Ref<Graphic> targetGraphic;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // State
    // interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    SelectionState GetSelectionState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool HasSelection() const { return _hasSelection; }
    RectTransform* GetRectTransform() const;

    // Selection
    // Makes this the event system's selection.
    void Select();
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    // The nearest interactable selectable in a screen direction, or nullptr.
    Selectable* FindSelectable(Vector2 direction) const;

    // Shows the state on the target graphic; the interface module calls it every layout pass.
    virtual void UpdateVisualState();

    // Handlers
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

protected:
    // Selects `target` when it can take the selection.
    void Navigate(Selectable* target);

private:
    // The groups above it, asked for every frame by the visual state.
    mutable CanvasGroup::Chain _groups;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
};

} // namespace eng
