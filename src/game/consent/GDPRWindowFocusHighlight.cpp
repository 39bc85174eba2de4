/*
 * Marks the selected control by enlarging it and showing a plate behind its label or a frame
 * around it, but only while the player navigates without a pointer. Awake builds one of the two
 * decorations and leaves it hidden. Selection events, enabling and changes of the navigation mode
 * all lead to Refresh, which combines both conditions, and Show applies the result only when it
 * differs from what is on screen.
 */
#include "game/consent/GDPRWindowFocusHighlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// A child that draws but catches no pointer and takes no place in a layout.
eng::RectTransform* MakeDecoration(const std::string& name, eng::Transform* parent) {
    eng::RectTransform* rect = eng::RectTransform::CreateObject(name, parent);
    rect->GetGameObject()->SetLayer(parent->GetGameObject()->GetLayer());
    rect->GetGameObject()->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    return rect;
}

eng::Image* MakeImage(eng::RectTransform* rect, eng::Color color) {
    auto* image = rect->GetGameObject()->AddComponent<eng::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

} // namespace

void GDPRWindowFocusHighlight::SetNavigatingWithoutPointer(bool value) {
    if (value == _isNavigatingWithoutPointer) return;
    // The new value is stored before the event is raised, because the subscribed Refresh reads it;
    // an unchanged value raises nothing.
    _isNavigatingWithoutPointer = value;
    NavigationModeChanged.Raise();
}

void GDPRWindowFocusHighlight::Awake() {
    // The resting scale is read before the highlight can enlarge the control; Show starts from it
    // each time, so repeated focusing does not add up.
    _baseScale = GetTransform()->GetLocalScale();
    eng::Graphic* graphic = nullptr;
    if (auto* selectable = GetComponent<eng::Selectable>()) graphic = selectable->targetGraphic.Get();
    if (!graphic) graphic = GetComponentInChildren<eng::Graphic>(true);
    if (!graphic) return; // nothing to frame: the control only grows
    auto* text = dynamic_cast<eng::Text*>(graphic);
    // The plate is for a label that is a direct child, since the plate becomes its sibling and can
    // be drawn behind it. Other graphics, including a text on the control itself, get the frame.
    if (text && text->GetTransform()->GetParent() == GetTransform()) {
        _text = text;
        MakePlate();
    } else {
        MakeFrame();
    }
}

void GDPRWindowFocusHighlight::MakePlate() {
    eng::RectTransform* rect = MakeDecoration("FocusPlate", GetTransform());
    rect->GetTransform()->SetAsFirstSibling(); // behind the label
    // Both anchors share one point, so the size delta that FitPlate sets is the plate's full size
    // whatever the size of the control.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    _plate = MakeImage(rect, PlateColor);
    auto* outline = rect->GetGameObject()->AddComponent<eng::Outline>();
    outline->effectColor = OutlineColor;
    outline->effectDistance = OutlineDistance;
    rect->GetGameObject()->SetActive(false);
}

void GDPRWindowFocusHighlight::MakeFrame() {
    eng::RectTransform* frame = MakeDecoration("FocusFrame", GetTransform());
    // Anchored to all four corners with no extra size, the frame follows the control when the
    // layout resizes it.
    frame->SetAnchors({0, 0}, {1, 1});
    frame->SetSizeDelta({0, 0});
    frame->SetAnchoredPosition({0, 0});
    // Each edge lies just outside one side; top and bottom also cover the corners.
    struct Edge {
        eng::Vector2 anchorMin, anchorMax, pivot, size;
    };
    const float t = FrameThickness;
    // With a thickness of 4 on a control of 200 by 50, the top and bottom edges are 208 by 4 and
    // the sides 4 by 50. Each pivot lies on the edge's inner side, which pushes the edge outward.
    const Edge edges[] = {
        {{0, 1}, {1, 1}, {0.5f, 0}, {2 * t, t}}, // top
        {{0, 0}, {1, 0}, {0.5f, 1}, {2 * t, t}}, // bottom
        {{0, 0}, {0, 1}, {1, 0.5f}, {t, 0}},     // left
        {{1, 0}, {1, 1}, {0, 0.5f}, {t, 0}},     // right
    };
    for (const Edge& e : edges) {
        eng::RectTransform* rect = MakeDecoration("Edge", frame->GetTransform());
        rect->SetAnchors(e.anchorMin, e.anchorMax);
        rect->SetPivot(e.pivot);
        rect->SetSizeDelta(e.size);
        rect->SetAnchoredPosition({0, 0});
        MakeImage(rect, OutlineColor);
    }
    _frame = frame->GetGameObject();
    _frame->SetActive(false);
}

void GDPRWindowFocusHighlight::OnEnable() {
    _modeToken = NavigationModeChanged.Subscribe(eng::WeakCallback(this, &GDPRWindowFocusHighlight::Refresh));
    // A control selected before this highlight came shows it too.
    eng::EventSystem* es = eng::EventSystem::Current();
    _isSelected = es && es->GetCurrentSelectedGameObject() == GetGameObject();
    Refresh();
}

// Clears the selection itself instead of waiting for a deselect event, and puts the scale back so
// that a disabled highlight does not leave its control enlarged.
void GDPRWindowFocusHighlight::OnDisable() {
    NavigationModeChanged.Unsubscribe(_modeToken);
    _isSelected = false;
    Show(false);
}

void GDPRWindowFocusHighlight::OnSelect(eng::BaseEventData&) {
    _isSelected = true;
    Refresh();
}

void GDPRWindowFocusHighlight::OnDeselect(eng::BaseEventData&) {
    _isSelected = false;
    Refresh();
}

void GDPRWindowFocusHighlight::Refresh() { Show(_isSelected && _isNavigatingWithoutPointer); }

void GDPRWindowFocusHighlight::Show(bool shown) {
    if (shown == _isShown) return;
    _isShown = shown;
    GetTransform()->SetLocalScale(shown ? _baseScale * FocusScale : _baseScale);
    if (_frame) _frame->SetActive(shown);
    if (!_plate) return;
    // Fitted at each showing, before the plate becomes visible, because the label's text or size
    // may have changed since the last time.
    if (shown) FitPlate();
    _plate->GetGameObject()->SetActive(shown);
}

void GDPRWindowFocusHighlight::FitPlate() {
    if (!_text) return;
    eng::RectTransform* label = _text->GetRectTransform();
    const eng::Rect area = label->GetRect();
    // The preferred size can exceed the label, for example when the text wraps or shrinks to fit,
    // so the label's own area is the limit.
    const float width = std::min(_text->GetPreferredWidth(), area.width);
    const float height = std::min(_text->GetPreferredHeight(), area.height);
    eng::RectTransform* plate = _plate->GetRectTransform();
    plate->SetSizeDelta({width + 2 * PlatePadding.x, height + 2 * PlatePadding.y});
    // Hug the text where the label puts it: toward its aligned side by half the spare room.
    const float spareX = (area.width - width) / 2, spareY = (area.height - height) / 2;
    const float h = eng::HorizontalFraction(_text->alignment), v = eng::VerticalFraction(_text->alignment);
    eng::Vector3 centre{area.x + area.width / 2, area.y + area.height / 2, 0};
    // A text 120 wide in a label 300 wide leaves 90 spare on each side: left alignment moves the
    // centre 90 to the left, right alignment 90 to the right, and centring leaves it. Vertically
    // the signs are reversed, since 0 stands for the top and y grows upward.
    centre.x += h == 0 ? -spareX : h == 1 ? spareX : 0;
    centre.y += v == 0 ? spareY : v == 1 ? -spareY : 0;
    // The centre is in the label's own space while the plate is a child of the control, so it goes
    // through world space to account for the label's offset and scale.
    plate->GetTransform()->SetPosition(label->GetTransform()->TransformPoint(centre));
}

// At most one of Plate and Frame returns an object, as Awake builds only one decoration; without a
// graphic both are null.
eng::GameObject* GDPRWindowFocusHighlight::Plate() const {
    return _plate ? _plate->GetGameObject() : nullptr;
}
eng::GameObject* GDPRWindowFocusHighlight::Frame() const { return _frame.Get(); }

// No fields are registered: the label, plate and frame are found or built in Awake.
ENG_REFLECT(GDPRWindowFocusHighlight, eng::Component) {}

} // namespace game
