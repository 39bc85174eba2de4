/*
 * Keeps three flags (pointer inside, pointer down, selected) that the event handlers set and
 * clear, and derives one visual state from them together with interactability. Each handler
 * refreshes the tint right after changing its flag. Directional moves go from OnMove through the
 * FindSelectableOn methods, which follow an explicit link or search the controls registered with
 * the interface module, and end in Navigate and Select. Selecting goes through the event system,
 * and _hasSelection changes when its select and deselect events arrive.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace eng {

ENG_REFLECT(Navigation, eng::Record) {
    ENG_FIELD(mode);
    ENG_FIELD(selectOnUp);
    ENG_FIELD(selectOnDown);
    ENG_FIELD(selectOnLeft);
    ENG_FIELD(selectOnRight);
}

ENG_REFLECT(ColorBlock, eng::Record) {
    ENG_FIELD(normalColor);
    ENG_FIELD(highlightedColor);
    ENG_FIELD(pressedColor);
    ENG_FIELD(selectedColor);
    ENG_FIELD(disabledColor);
    ENG_FIELD(colorMultiplier);
}

ENG_REFLECT(Selectable, eng::Component) {
    ENG_FIELD(interactable);
    ENG_FIELD(transition);
    ENG_FIELD(colors);
    ENG_FIELD(navigation);
    ENG_FIELD(targetGraphic);
    ENG_METHOD(SetInteractable);
    ENG_METHOD(Select);
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise the one on the same object is tinted, if
    // there is one.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (UiModule* ui = UiModule::Install(*GetGameObject()->GetWorld())) ui->RegisterSelectable(this);
    // The event system may already hold this object as its selection when the control is enabled,
    // so the flag is taken from there instead of waiting for a select event.
    if (EventSystem* es = EventSystem::Current(); es && es->GetCurrentSelectedGameObject() == GetGameObject())
        _hasSelection = true;
    UpdateVisualState();
}

void Selectable::OnDisable() {
    if (UiModule* ui = UiModule::Of(GetGameObject()->GetWorld())) ui->UnregisterSelectable(this);
    // Clears the flags here so that a control disabled in mid-press does not come back looking
    // pressed or hovered.
    _pointerInside = _pointerDown = _hasSelection = false;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The chain of groups is collected again only when the world's structure serial has changed,
    // which spares a walk up the hierarchy on each call. The collected chain is still evaluated
    // every time.
    if (_groups.serial != GetGameObject()->GetWorld()->StructureSerial())
        CanvasGroup::Collect(GetGameObject(), _groups);
    return CanvasGroup::Evaluate(_groups).interactable;
}

RectTransform* Selectable::GetRectTransform() const { return GetComponent<RectTransform>(); }

Selectable::SelectionState Selectable::GetSelectionState() const {
    // The order of the tests is the priority. A press usually selects the control as well, so
    // Pressed must come before Selected to be seen, and Disabled hides the rest.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White is the neutral tint, so switching the transition off also removes a tint left from
        // before.
        g->CrossFadeColor(Color::White());
        return;
    }
    Color c = colors.normalColor;
    switch (GetSelectionState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha too: at 0.5, the default disabled alpha of 0.502 becomes 0.251.
    g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Select() {
    EventSystem* es = EventSystem::Current();
    // A request made while the event system is already changing its selection is dropped, not
    // queued.
    if (!es || es->AlreadySelecting()) return;
    es->SetSelectedGameObject(GetGameObject());
}

Selectable* Selectable::FindSelectable(Vector2 direction) const {
    UiModule* ui = UiModule::Of(GetGameObject()->GetWorld());
    RectTransform* rt = GetRectTransform();
    // A direction of almost no length cannot be normalized, so it finds nothing.
    if (!ui || !rt || glm::length(direction) < 1e-6f) return nullptr;
    Vector2 dir = glm::normalize(direction);
    Vector2 from = rt->GetScreenCenter();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (const Ref<Selectable>& ref : ui->Selectables()) {
        Selectable* s = ref.Get();
        if (!s || s == this || !s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
        if (s->navigation.mode == Navigation::Mode::None || !s->GetRectTransform()) continue;
        Vector2 v = s->GetRectTransform()->GetScreenCenter() - from;
        float along = glm::dot(dir, v);
        // Skips controls behind or exactly sideways. It also skips one with the same centre, whose
        // squared distance of 0 would be the divisor below.
        if (along <= 0) continue;
        // Closer and straighter ahead scores higher.
        float score = along / glm::dot(v, v);
        // The score equals the cosine of the angle divided by the distance. Looking right, a
        // control at (100, 0) scores 100 / 10000 = 0.01 and one at (60, 60) scores 60 / 7200 =
        // 0.0083, so the straight one wins although it is farther away. On a tie the earlier one
        // in the list stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOnUp() const {
    using M = Navigation::Mode;
    // An explicit link is returned as it stands, with no search when it is empty. In the
    // Horizontal mode an upward move finds nothing.
    if (navigation.mode == M::Explicit) return navigation.selectOnUp.Get();
    if (navigation.mode == M::Vertical || navigation.mode == M::Automatic) return FindSelectable({0, 1});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return navigation.selectOnDown.Get();
    if (navigation.mode == M::Vertical || navigation.mode == M::Automatic) return FindSelectable({0, -1});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    using M = Navigation::Mode;
    // The left and right lookups answer to Horizontal where the up and down ones answer to
    // Vertical; Automatic serves both axes.
    if (navigation.mode == M::Explicit) return navigation.selectOnLeft.Get();
    if (navigation.mode == M::Horizontal || navigation.mode == M::Automatic) return FindSelectable({-1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return navigation.selectOnRight.Get();
    if (navigation.mode == M::Horizontal || navigation.mode == M::Automatic) return FindSelectable({1, 0});
    return nullptr;
}

void Selectable::Navigate(Selectable* target) {
    // A link to a hidden or switched-off control goes nowhere.
    if (!target || !target->IsActiveAndEnabled()) return;
    target->Select();
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
    case MoveDirection::Up:
        Navigate(FindSelectableOnUp());
        break;
    case MoveDirection::Down:
        Navigate(FindSelectableOnDown());
        break;
    case MoveDirection::Left:
        Navigate(FindSelectableOnLeft());
        break;
    case MoveDirection::Right:
        Navigate(FindSelectableOnRight());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // A control with navigation None can be pressed but does not take the selection, so the
    // previous selection is not replaced from here.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None && e.eventSystem)
        e.eventSystem->SetSelectedGameObject(GetGameObject());
    // Set even when the control is not interactable: Disabled outranks it in the visual state, and
    // Pressed shows if the control becomes interactable while still held.
    _pointerDown = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Releasing ends only the press; a selection made by it remains, so the control then shows
    // Selected.
    _pointerDown = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    UpdateVisualState();
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    UpdateVisualState();
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    UpdateVisualState();
}

} // namespace eng
