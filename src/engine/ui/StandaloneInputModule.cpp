/*
 * Turns polled touch, mouse and key state into event calls on game objects. Each pointer keeps one
 * PointerEventData in _pointers from frame to frame, and this record links a press to its later
 * drag, release and click. For each update the position is stored first, then Raycast finds the
 * target, and ProcessPress, ProcessMove and ProcessDrag act on that result. Tap and Drag send a
 * made-up pointer through the same steps. Navigation runs last and works on the event system's
 * selection, not on a pointer.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace eng {

ENG_REFLECT(StandaloneInputModule, eng::BaseInputModule) {
    ENG_FIELD(inputActionsPerSecond);
    ENG_FIELD(repeatDelay);
    ENG_FIELD(tabNavigation);
}

namespace {
// Seconds between two presses on the same object for the second to raise clickCount.
constexpr double kDoubleClickTime = 0.3;

// Gives the nearest shared ancestor, where an object counts as its own: if a is a parent of b, the
// result is a. Separate trees give nullptr.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->GetTransform(); ta; ta = ta->GetParent())
        for (Transform* tb = b->GetTransform(); tb; tb = tb->GetParent())
            if (ta == tb) return ta->GetGameObject();
    return nullptr;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.Get() == go; });
}
} // namespace

// Finds or creates the pointer's record and clears its used flag for the new round of events. The
// reference survives insertions into the map, but not the erasing of its own entry.
PointerEventData& StandaloneInputModule::Pointer(int id) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) {
        it = _pointers.emplace(id, PointerEventData{}).first;
        it->second.pointerId = id;
    }
    it->second.eventSystem = GetEventSystem();
    it->second.used = false;
    return it->second;
}

const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointerData(pointerId);
    return p && bool(p->pointerEnter);
}

void StandaloneInputModule::OnDisable() {
    // Pointers in flight are let go, so nothing stays pressed or hovered.
    for (auto& [id, p] : _pointers)
        ClearPointer(p);
    _pointers.clear();
}

// Ends a pointer without a click or a drop: the pressed object gets its up, a running drag its
// end, and the hovered objects their exits. The fields are reset last because the handlers receive
// this same data.
void StandaloneInputModule::ClearPointer(PointerEventData& p) {
    if (p.pointerPress)
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
    if (p.pointerDrag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), p, &IEndDragHandler::OnEndDrag);
    HandlePointerExitAndEnter(p, nullptr);
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
    p.dragging = false;
}

void StandaloneInputModule::Raycast(PointerEventData& p) {
    EventSystem* es = GetEventSystem();
    std::vector<RaycastResult> hits = es ? es->RaycastAll(p.position) : std::vector<RaycastResult>{};
    // Only the first hit counts. With no hit the result is empty, and later steps take that as
    // being over nothing.
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void StandaloneInputModule::Process() {
    if (Input::TouchCount() > 0)
        ProcessTouches();
    else
        ProcessMouse();
    // Keys come after pointers, so they act on the selection that this frame's press has left.
    EventSystem* es = GetEventSystem();
    if (es && es->sendNavigationEvents) ProcessNavigation();
}

void StandaloneInputModule::ProcessTouches() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        PointerEventData& p = Pointer(t.fingerId);
        bool pressed = t.phase == TouchPhase::Began;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger that has just landed has no earlier position to measure from, so its delta is
        // zero.
        p.delta = pressed ? Vector2(0, 0) : t.position - p.position;
        p.position = t.position;
        p.button = PointerButton::Left;
        Raycast(p);
        ProcessPress(p, pressed, released, true);
        if (released) {
            // The reference p is dead after this, hence the continue. The click history goes with
            // the entry, so the next touch with this id counts from 1.
            _pointers.erase(t.fingerId);
            continue;
        }
        ProcessMove(p);
        ProcessDrag(p);
    }
}

void StandaloneInputModule::ProcessMouse() {
    Vector2 pos = Input::MousePosition();
    if (Input::MouseFromTouch()) {
        // That mouse is a finger the touches already handled; a real mouse's hover lets go.
        _lastMouse = pos;
        if (auto it = _pointers.find(MousePointerId); it != _pointers.end()) {
            ClearPointer(it->second);
            _pointers.erase(it);
        }
        return;
    }
    bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0);
    // A mouse that never moved or clicked is not there (headless runs, touch screens).
    if (!_mouseSeen && pos == _lastMouse && !pressed && !released && !Input::GetMouseButton(0)) return;
    _mouseSeen = true;
    PointerEventData& p = Pointer(MousePointerId);
    p.delta = pos - _lastMouse;
    p.position = pos;
    p.button = PointerButton::Left;
    _lastMouse = pos;
    Raycast(p);
    // Hover first, so a pointer that moved onto something and pressed enters it before the press.
    ProcessMove(p);
    // A press and a release in the same frame are both handled here, in that order. Release clears
    // pointerDrag, so ProcessDrag then does nothing and no OnDrag follows OnEndDrag.
    ProcessPress(p, pressed, released, false);
    ProcessDrag(p);
}

// Runs a whole press and release at one point within the call. The result says that the module was
// active, not that something was hit.
bool StandaloneInputModule::Tap(Vector2 screenPoint) {
    if (!IsActiveAndEnabled()) return false;
    PointerEventData& p = Pointer(TapPointerId);
    p.delta = {0, 0};
    p.position = screenPoint;
    p.button = PointerButton::Left;
    Raycast(p);
    ProcessPress(p, true, false, true);
    Raycast(p); // the press may have changed what is there
    ProcessPress(p, false, true, true);
    _pointers.erase(TapPointerId);
    return true;
}

// Presses at the first point, moves through the rest and releases at the last. A single point acts
// as a tap, and movement below the drag threshold starts no drag.
bool StandaloneInputModule::Drag(const std::vector<Vector2>& path) {
    if (!IsActiveAndEnabled() || path.empty()) return false;
    PointerEventData& p = Pointer(TapPointerId);
    p.delta = {0, 0};
    p.position = path.front();
    p.button = PointerButton::Left;
    Raycast(p);
    ProcessPress(p, true, false, true);
    for (size_t i = 1; i < path.size(); ++i) {
        p.delta = path[i] - p.position;
        p.position = path[i];
        Raycast(p);
        ProcessMove(p);
        ProcessDrag(p);
    }
    Raycast(p);
    ProcessPress(p, false, true, true);
    _pointers.erase(TapPointerId);
    return true;
}

// Clears the selection unless the press lands on the selected object or on a child whose select
// handler it is. This runs before OnPointerDown, so a handler that selects itself there is not
// undone.
void StandaloneInputModule::DeselectIfSelectionChanged(GameObject* pressed) {
    EventSystem* es = GetEventSystem();
    if (!es) return;
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (selectable != es->GetCurrentSelectedGameObject()) es->SetSelectedGameObject(nullptr);
}

void StandaloneInputModule::ProcessPress(PointerEventData& p, bool pressed, bool released, bool touch) {
    GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = {0, 0};
        p.dragging = false;
        // Set before OnInitializePotentialDrag is sent below, which lets the handler turn the
        // threshold off for this press.
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        DeselectIfSelectionChanged(over);
        // A finger arrives where it touches.
        if (touch && p.pointerEnter.Get() != over) HandlePointerExitAndEnter(p, over);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, p, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not presses still becomes the pressed one, otherwise
        // it could not be clicked.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        double now = Time::unscaledTime();
        // The time runs from the previous press, not from the first: presses at 1.0, 1.2 and 1.6
        // seconds on one object count 1, 2, 1.
        if (newPressed && newPressed == p.lastPress.Get() && now - p.clickTime < kDoubleClickTime)
            ++p.clickCount;
        else
            p.clickCount = 1;
        p.clickTime = now;
        p.pointerPress = newPressed;
        p.rawPointerPress = over;
        p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (p.pointerDrag)
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                p.pointerDrag.Get(), p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
        // Read again because OnPointerUp may have destroyed the object behind the earlier raw
        // pointer.
        over = p.pointerCurrentRaycast.gameObject.Get();
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // A click needs the object under the release to resolve to the same handler that took the
        // press. A drop is tried only when there was no click, and it comes before OnEndDrag.
        if (p.pointerPress && p.pointerPress.Get() == clickHandler && p.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(p.pointerPress.Get(), p,
                                                         &IPointerClickHandler::OnPointerClick);
        else if (p.pointerDrag && p.dragging)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, p, &IDropHandler::OnDrop);
        p.eligibleForClick = false;
        // If a drag cancelled the press, this stores nothing, so the next press cannot count as a
        // double click.
        p.lastPress = p.pointerPress;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        if (p.pointerDrag && p.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), p, &IEndDragHandler::OnEndDrag);
        p.dragging = false;
        p.pointerDrag = nullptr;
        // A finger leaves when it lifts; the mouse stays where it is.
        HandlePointerExitAndEnter(p, touch ? nullptr : p.pointerCurrentRaycast.gameObject.Get());
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& p) {
    GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
    if (p.pointerEnter.Get() != over) HandlePointerExitAndEnter(p, over);
}

void StandaloneInputModule::ProcessDrag(PointerEventData& p) {
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    EventSystem* es = GetEventSystem();
    float threshold = es ? float(es->pixelDragThreshold) : 10.0f;
    if (!p.dragging) {
        Vector2 moved = p.position - p.pressPosition;
        // Distance is measured from the press, so slow movement adds up. Squares are compared to
        // avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and starts the drag.
        if (!p.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.Get(), p,
                                                      &IBeginDragHandler::OnBeginDrag);
            p.dragging = true;
        }
    }
    // Checked again because OnBeginDrag may have removed the dragged object. Otherwise the first
    // OnDrag follows in the same call.
    if (!p.dragging || !p.pointerDrag) return;
    // Dragging something else than what was pressed cancels the press (no click).
    if (p.pointerPress && p.pointerPress.Get() != p.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.Get(), p, &IDragHandler::OnDrag);
}

void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnter) {
    // Leaving everything, or having lost the previous target, means that no branch can be
    // compared, so each object still listed as hovered gets its exit. The list is moved out first,
    // so handlers cannot disturb the loop.
    if (!newEnter || !p.pointerEnter) {
        std::vector<Ref<GameObject>> hovered = std::move(p.hovered);
        p.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), p, &IPointerExitHandler::OnPointerExit);
        if (!newEnter) {
            p.pointerEnter = nullptr;
            return;
        }
    }
    if (p.pointerEnter.Get() == newEnter) return;
    // Shared ancestors get neither exit nor enter: going from A/B/C to A/B/D exits C and enters D.
    // Moving up to a parent only exits, and moving down to a child only enters.
    GameObject* common = FindCommonRoot(p.pointerEnter.Get(), newEnter);
    // Leave the old branch up to the common ancestor, then enter the new one.
    if (GameObject* old = p.pointerEnter.Get()) {
        for (Transform* t = old->GetTransform(); t; t = t->GetParent()) {
            if (common && t == common->GetTransform()) break;
            GameObject* go = t->GetGameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
            // Entries whose object is gone are dropped along with the one just left.
            std::erase_if(p.hovered, [&](const Ref<GameObject>& r) { return !r || r.Get() == go; });
        }
    }
    p.pointerEnter = newEnter;
    for (Transform* t = newEnter->GetTransform(); t; t = t->GetParent()) {
        GameObject* go = t->GetGameObject();
        if (go == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go, p, &IPointerEnterHandler::OnPointerEnter);
        if (!Contains(p.hovered, go)) p.hovered.emplace_back(go);
    }
}

void StandaloneInputModule::ProcessNavigation() {
    EventSystem* es = GetEventSystem();
    if (!es) return;
    double now = Time::unscaledTime();
    MoveDirection dir = MoveDirection::None;
    // Table order decides when several arrows go down in the same frame: the first match wins.
    static const std::pair<KeyCode, MoveDirection> arrows[] = {{KeyCode::UpArrow, MoveDirection::Up},
                                                               {KeyCode::DownArrow, MoveDirection::Down},
                                                               {KeyCode::LeftArrow, MoveDirection::Left},
                                                               {KeyCode::RightArrow, MoveDirection::Right}};
    for (const auto& [key, d] : arrows)
        if (Input::GetKeyDown(key)) {
            dir = d;
            _heldMove = d;
            _nextRepeat = now + repeatDelay;
            break;
        }
    // Only the arrow pressed last repeats, and releasing it ends the repeat. With the default
    // settings, a key pressed at 2.0 seconds moves at about 2.0, 2.5, 2.6 and 2.7. The lower bound
    // of 0.01 keeps a rate of zero from dividing by zero.
    if (dir == MoveDirection::None && _heldMove != MoveDirection::None) {
        KeyCode heldKey = KeyCode::None;
        for (const auto& [key, d] : arrows)
            if (d == _heldMove) heldKey = key;
        if (!Input::GetKey(heldKey)) {
            _heldMove = MoveDirection::None;
        } else if (now >= _nextRepeat) {
            dir = _heldMove;
            _nextRepeat = now + 1.0 / std::max(0.01f, inputActionsPerSecond);
        }
    }
    // Tab replaces an arrow's direction for this frame and leaves _heldMove alone, so it does not
    // repeat.
    if (tabNavigation && Input::GetKeyDown(KeyCode::Tab))
        dir = (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) ? MoveDirection::Up
                                                                                        : MoveDirection::Down;

    GameObject* selected = es->GetCurrentSelectedGameObject();
    if (dir != MoveDirection::None) {
        if (!selected || !selected->ActiveInHierarchy()) {
            // Navigation with nothing selected starts at the first selection.
            if (GameObject* first = es->firstSelectedGameObject.Get(); first && first->ActiveInHierarchy())
                es->SetSelectedGameObject(first);
        } else {
            AxisEventData move;
            move.eventSystem = es;
            move.moveDir = dir;
            move.moveVector = dir == MoveDirection::Up     ? Vector2(0, 1)
                              : dir == MoveDirection::Down ? Vector2(0, -1)
                              : dir == MoveDirection::Left ? Vector2(-1, 0)
                                                           : Vector2(1, 0);
            ExecuteEvents::Execute<IMoveHandler>(selected, move, &IMoveHandler::OnMove);
        }
        // The move may have changed the selection, so submit and cancel in the same frame go to
        // the new object.
        selected = es->GetCurrentSelectedGameObject();
    }
    if (!selected) return;
    BaseEventData data;
    data.eventSystem = es;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::JoystickButton0))
        ExecuteEvents::Execute<ISubmitHandler>(selected, data, &ISubmitHandler::OnSubmit);
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1))
        ExecuteEvents::Execute<ICancelHandler>(selected, data, &ICancelHandler::OnCancel);
}

} // namespace eng
