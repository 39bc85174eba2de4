/*
 * Sends mouse, touch and scripted input at screen positions and checks which objects receive which
 * events, and in what order. A ray cast sorts the hits with the topmost first, and the first one
 * gets the press. A recording component writes each event down as text, so that a whole sequence,
 * including unwanted extra events, is compared at once. Injected input is handled when a frame is
 * stepped: events meant to be separate need a frame between them, and leaving it out is itself a
 * case under test.
 */
#include "UiFixture.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScriptedTap.h"

namespace eng::test {
namespace {

// Writes down every pointer event it gets, with the pointer's screen position.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    std::vector<std::string> events;
    bool handleDrag = true;

    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    void OnDrop(PointerEventData& e) override { Note("drop", e); }

private:
    // Joins the event and the position into one string, such as "enter@100,100". The position is
    // the pointer's at the time of the event, so an "up" can show a place outside the object that
    // received it.
    void Note(const char* what, const PointerEventData& e) {
        events.push_back(fmt::format("{}@{},{}", what, e.position.x, e.position.y));
    }
};

class Pointer : public UiFixture {
protected:
    Pointer() { MakeEventSystem(); }

    // The counter is held by pointer and must outlive the button's last click; the tests pass the
    // address of a local variable.
    Button* MakeButton(const std::string& name, Transform* parent, Rect box, int* clicks) {
        Image* img = MakeGraphic("name", parent, box);
        // The hits and the scripted paths are matched by this name.
        img->GetGameObject()->SetName(name);
        Button* b = img->GetGameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(Pointer, WindowOnTopBlocksTheButtonBelowIt) {
    int clicks = 0;
    MakeButton("Play", CanvasT(), {100, 100, 200, 80}, &clicks);
    Canvas* popup = MakeCanvas("Popup", 10);
    Image* shade = MakeGraphic("Shade", popup->GetTransform(), {0, 0, 540, 960});
    shade->color = Color(0, 0, 0, 0); // invisible, still in the way

    std::vector<RaycastResult> hits = ui->RaycastAll({200, 140});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->GetName(), "Shade");
    EXPECT_EQ(hits[1].gameObject->GetName(), "Play");
    Tap({200, 140});
    EXPECT_EQ(clicks, 0);

    // A window that lets rays through no longer blocks.
    popup->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({200, 140});
    EXPECT_EQ(clicks, 1);

    // Lower sorting order: the window is under the button.
    popup->GetGameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    popup->sortingOrder = -1;
    Tap({200, 140});
    EXPECT_EQ(clicks, 2);

    // In one canvas, what comes later in the hierarchy is on top.
    MakeGraphic("Cover", CanvasT(), {150, 120, 40, 40});
    // The cover spans 150 to 190 across and 120 to 160 up, so it takes this tap, while the next
    // one at x = 120 still lands on Play.
    Tap({170, 140});
    EXPECT_EQ(clicks, 2);
    Tap({120, 140});
    EXPECT_EQ(clicks, 3);
}

// The press lands on the button, which doesn't handle drags, so the drag goes up to the card. That
// is also why the card records no "down". Once a drag has begun, the release no longer counts as a
// click on the button.
TEST_F(Pointer, DragGoesToTheDraggableParentAndCancelsTheClick) {
    int clicks = 0;
    Image* card = MakeGraphic("Card", CanvasT(), {50, 50, 200, 200});
    auto* cardEvents = card->GetGameObject()->AddComponent<Recorder>();
    Button* button = MakeButton("Buy", card->GetTransform(), {50, 50, 100, 100}, &clicks);
    auto* slot =
        MakeGraphic("Slot", CanvasT(), {300, 50, 200, 200})->GetGameObject()->AddComponent<Recorder>();
    (void)button;

    TouchDown({100, 100});
    // Five pixels from the press start nothing; thirty do, and "begin" and the first "drag" then
    // come in the same frame at the same position.
    TouchMove({105, 100}); // within the drag threshold
    TouchMove({130, 100});
    TouchMove({350, 120});
    TouchUp({350, 120});

    // The card keeps receiving the drag after the pointer has left it, and the slot gets the drop.
    // Both get an exit at the end or on the way, the slot's because a lifted finger no longer
    // hovers.
    EXPECT_EQ(cardEvents->events, (std::vector<std::string>{"enter@100,100", "begin@130,100", "drag@130,100",
                                                            "exit@350,120", "drag@350,120", "end@350,120"}));
    EXPECT_EQ(slot->events, (std::vector<std::string>{"enter@350,120", "drop@350,120", "exit@350,120"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Pointer, PressAndReleaseOnOneObjectClicks) {
    auto* rec = MakeGraphic("Target", CanvasT(), {0, 0, 100, 100})->GetGameObject()->AddComponent<Recorder>();
    MakeGraphic("Other", CanvasT(), {200, 0, 100, 100});
    // Mouse: hover enters, the left button clicks, moving away exits.
    Input::InjectMouseMove({50, 50});
    world.StepFrames(1);
    Input::InjectMouseButton(0, true);
    world.StepFrames(1);
    Input::InjectMouseButton(0, false);
    world.StepFrames(1);
    Input::InjectMouseMove({250, 50});
    world.StepFrames(1);
    // Pressed here, released elsewhere: no click (and no drag: it moved only as it was released).
    Input::InjectMouseMove({50, 50});
    Input::InjectMouseButton(0, true);
    world.StepFrames(1);
    Input::InjectMouseMove({250, 50});
    Input::InjectMouseButton(0, false);
    world.StepFrames(1);
    EXPECT_EQ(rec->events,
              (std::vector<std::string>{"enter@50,50", "down@50,50", "up@50,50", "click@50,50", "exit@250,50",
                                        "enter@50,50", "down@50,50", "exit@250,50", "up@250,50"}));
}

TEST_F(Pointer, EachFingerIsItsOwnPointer) {
    auto* blue = MakeGraphic("Blue", CanvasT(), {0, 0, 100, 100})->GetGameObject()->AddComponent<Recorder>();
    auto* red = MakeGraphic("Red", CanvasT(), {400, 0, 100, 100})->GetGameObject()->AddComponent<Recorder>();
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    Input::InjectTouch(1, TouchPhase::Began, {450, 50});
    world.StepFrames(1);
    // Only finger 0 is lifted. The extra frames give its exit time to arrive and would show any
    // event that wrongly reached Red, whose finger stays down.
    TouchUp({50, 50}, 0);
    world.StepFrames(2);
    EXPECT_EQ(blue->events, (std::vector<std::string>{"enter@50,50", "down@50,50", "up@50,50", "click@50,50",
                                                      "exit@50,50"}));
    EXPECT_EQ(red->events, (std::vector<std::string>{"enter@450,50", "down@450,50"}));
}

TEST_F(Pointer, ATouchIsHandledOnceEvenAsTheMouseItMovesOrWithinOneFrame) {
    auto* rec = MakeGraphic("Target", CanvasT(), {0, 0, 100, 100})->GetGameObject()->AddComponent<Recorder>();
    const std::vector<std::string> once{"enter@50,50", "down@50,50", "up@50,50", "click@50,50", "exit@50,50"};

    // The window moves the mouse with the finger: that mouse must not press, hover or click again.
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    // The last argument marks the mouse event as caused by the touch. Without the mark, as further
    // down, the same call counts as a real mouse.
    Input::InjectMouseMove({50, 50}, true);
    Input::InjectMouseButton(0, true, true);
    world.StepFrames(1);
    Input::InjectTouch(0, TouchPhase::Ended, {50, 50});
    Input::InjectMouseButton(0, false, true);
    // More frames than the release needs, so that a late second click or hover would show up in
    // the comparison.
    world.StepFrames(3);
    EXPECT_EQ(rec->events, once);

    // Down and up before a frame ran: still one press and one click.
    rec->events.clear();
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    // Both phases wait in the same frame. The press must not be lost or merged with the release,
    // so the full sequence of five events is expected.
    Input::InjectTouch(0, TouchPhase::Ended, {50, 50});
    world.StepFrames(3);
    EXPECT_EQ(rec->events, once);

    // A real mouse afterwards hovers as before.
    rec->events.clear();
    Input::InjectMouseMove({60, 50});
    world.StepFrames(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter@60,50"}));
}

// Goes through the possible results in turn: tapped, not found, blocked and not shown. The call
// carries the whole tap through by itself, so the click counter can be read right after it without
// stepping a frame.
TEST_F(Pointer, ScriptedTapsReachElementsByPath) {
    int play = 0, disabled = 0;
    RectTransform* menu = RectTransform::CreateObject("Menu", CanvasT());
    menu->anchorMin = {0, 0};
    menu->anchorMax = {1, 1};
    menu->sizeDelta = {0, 0};
    MakeButton("Play", menu->GetTransform(), {100, 100, 200, 80}, &play);
    MakeButton("Shop", menu->GetTransform(), {100, 300, 200, 80}, &disabled)->interactable = false;

    EXPECT_EQ(ScriptedTap::TapPath(world, "Canvas/Menu/Play"), ScriptedTap::Result::Tapped);
    EXPECT_EQ(play, 1);
    // Taken, but a control that is not interactable does nothing with it.
    EXPECT_EQ(ScriptedTap::TapPath(world, "Canvas/Menu/Shop"), ScriptedTap::Result::Tapped);
    EXPECT_EQ(disabled, 0);

    EXPECT_EQ(ScriptedTap::TapPath(world, "Canvas/Menu/Missing"), ScriptedTap::Result::NotFound);
    EXPECT_TRUE(world.log.Has(LogLevel::Error, "Tap: no object at 'Canvas/Menu/Missing'"));

    Canvas* popup = MakeCanvas("Popup", 5);
    MakeGraphic("Panel", popup->GetTransform(), {0, 0, 540, 960});
    // The tap is really sent and the panel takes it; the result and the warning report that Play
    // didn't get it.
    EXPECT_EQ(ScriptedTap::TapPath(world, "Canvas/Menu/Play"), ScriptedTap::Result::Blocked);
    EXPECT_EQ(play, 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Warning, "Tap: 'Play' is covered by 'Panel', which took the tap"));

    // The popup is hidden first so that it can't be the reason. Play itself is still active, but
    // an inactive parent is enough for it to count as not shown.
    popup->GetGameObject()->SetActive(false);
    menu->GetGameObject()->SetActive(false);
    EXPECT_EQ(ScriptedTap::TapPath(world, "Canvas/Menu/Play"), ScriptedTap::Result::NotShown);
}

// A scripted drag presses on the first element, passes over the others (each entered) and lifts on the
// last, where the drop lands; a missing element stops it before any press.
TEST_F(Pointer, ScriptedDragsPassOverElementsByPath) {
    RectTransform* board = RectTransform::CreateObject("Board", CanvasT());
    board->anchorMin = {0, 0};
    board->anchorMax = {1, 1};
    board->sizeDelta = {0, 0};
    std::vector<Recorder*> cells;
    // The cells start at x = 50, 200 and 350, so their centres, where the drag passes, are (100,
    // 100), (250, 100) and (400, 100).
    for (int i = 0; i < 3; ++i)
        cells.push_back(
            MakeGraphic("Cell" + std::to_string(i), board->GetTransform(), {50.0f + i * 150, 50, 100, 100})
                ->GetGameObject()
                ->AddComponent<Recorder>());
    EXPECT_EQ(
        ScriptedTap::DragPaths(world, {"Canvas/Board/Cell0", "Canvas/Board/Cell1", "Canvas/Board/Cell2"}),
        ScriptedTap::Result::Tapped);
    // The first cell is the one pressed, so it receives the drag and its end throughout, even over
    // the others. The cell in between sees only an enter and an exit.
    EXPECT_EQ(cells[0]->events,
              (std::vector<std::string>{"enter@100,100", "down@100,100", "exit@250,100", "begin@250,100",
                                        "drag@250,100", "drag@400,100", "up@400,100", "end@400,100"}));
    EXPECT_EQ(cells[1]->events, (std::vector<std::string>{"enter@250,100", "exit@400,100"}));
    EXPECT_EQ(cells[2]->events, (std::vector<std::string>{"enter@400,100", "drop@400,100", "exit@400,100"}));

    // Emptied so that any event from the failed drag would stand out.
    cells[0]->events.clear();
    EXPECT_EQ(ScriptedTap::DragPaths(world, {"Canvas/Board/Cell0", "Canvas/Board/Gone"}),
              ScriptedTap::Result::NotFound);
    EXPECT_TRUE(cells[0]->events.empty());
}

} // namespace
} // namespace eng::test
