/*
 * Moves the selection between buttons with keys and checks which one is selected, clicked or
 * cancelled. Keys go through the fixture's event system: arrows and Tab change the selection,
 * while submit and cancel keys go to whatever is selected at that time. The order of the key
 * presses matters, since each one starts from the selection the last one left.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"

namespace eng::test {
namespace {

// Sits next to a button on the same object and counts the cancel events that reach it while that
// object is selected.
class CancelCounter : public Component, public ICancelHandler {
public:
    int cancels = 0;
    void OnCancel(BaseEventData&) override { ++cancels; }
};

class KeyNavigation : public UiFixture {
protected:
    KeyNavigation() { events = MakeEventSystem(); }

    Button* MakeButton(const std::string& name, Rect box) {
        Button* b = MakeGraphic(name, CanvasT(), box)->GetGameObject()->AddComponent<Button>();
        // The name is captured by value because the reference parameter is gone by the time of a
        // click.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::string Selected() const {
        GameObject* go = events->GetCurrentSelectedGameObject();
        return go ? go->GetName() : "";
    }

    EventSystem* events = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(KeyNavigation, ExplicitLinksArrowsSubmitAndCancel) {
    Button* terms = MakeButton("Terms", {100, 600, 300, 80});
    Button* privacy = MakeButton("Privacy", {100, 500, 300, 80});
    Button* accept = MakeButton("Accept", {100, 400, 300, 80});
    Button* order[] = {terms, privacy, accept};
    // Links the buttons in a chain without wrapping round: the ends have a null link, and a move
    // towards it leaves the selection where it is.
    for (int k = 0; k < 3; ++k) {
        order[k]->navigation.mode = Navigation::Mode::Explicit;
        order[k]->navigation.selectOnUp = k > 0 ? order[k - 1] : nullptr;
        order[k]->navigation.selectOnDown = k < 2 ? order[k + 1] : nullptr;
    }
    auto* cancel = privacy->GetGameObject()->AddComponent<CancelCounter>();
    events->firstSelectedGameObject = accept->GetGameObject();

    // With nothing selected, navigating starts at the first selection.
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Accept");
    PressKey(KeyCode::DownArrow); // the last one has no link down
    EXPECT_EQ(Selected(), "Accept");
    PressKey(KeyCode::UpArrow);
    PressKey(KeyCode::UpArrow);
    EXPECT_EQ(Selected(), "Terms");
    PressKey(KeyCode::UpArrow);
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Privacy");
    // The selected control shows it.
    EXPECT_EQ(privacy->GetSelectionState(), Selectable::SelectionState::Selected);

    PressKey(KeyCode::Return);
    PressKey(KeyCode::Space);
    PressKey(KeyCode::JoystickButton0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Privacy", "Privacy", "Privacy"}));
    PressKey(KeyCode::Escape);
    PressKey(KeyCode::JoystickButton1);
    EXPECT_EQ(cancel->cancels, 2);

    // Tab is left to the windows unless the module is asked to handle it.
    PressKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Privacy");
    events->GetComponent<StandaloneInputModule>()->tabNavigation = true;
    PressKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Accept");
    // Shift stays held while Tab is pressed, which turns the direction round; it is released
    // afterwards so that later keys aren't affected.
    Input::InjectKey(KeyCode::LeftShift, true);
    PressKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Privacy");
    Input::InjectKey(KeyCode::LeftShift, false);

    // A press elsewhere takes the selection away; a press on a control takes it there.
    Tap({500, 100});
    EXPECT_EQ(Selected(), "");
    Tap({200, 640});
    EXPECT_EQ(Selected(), "Terms");
}

TEST_F(KeyNavigation, AutomaticNavigationFindsTheNeighbourAndHeldKeysRepeat) {
    MakeButton("TopLeft", {0, 800, 100, 100});
    MakeButton("TopRight", {300, 800, 100, 100});
    MakeButton("BottomLeft", {0, 500, 100, 100});
    for (int i = 0; i < 4; ++i)
        MakeButton("Row" + std::to_string(i), {0, 350.0f - 100 * i, 100, 60});
    events->SetSelectedGameObject(world.Find("TopLeft"));
    PressKey(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "TopRight");
    PressKey(KeyCode::LeftArrow);
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "BottomLeft");

    // Held down: one move at once, then one after the repeat delay, then ten a second.
    Input::InjectKey(KeyCode::DownArrow, true);
    // After 0.45 s only the immediate move has happened. By 0.55 s the delay has passed and the
    // first repeat reached Row1, and 0.1 s later the next one reached Row2.
    world.StepSeconds(0.45f);
    EXPECT_EQ(Selected(), "Row0");
    world.StepSeconds(0.1f);
    EXPECT_EQ(Selected(), "Row1");
    world.StepSeconds(0.1f);
    EXPECT_EQ(Selected(), "Row2");
    Input::InjectKey(KeyCode::DownArrow, false);
    // Row3 is still below, so an unchanged selection after a whole second shows that releasing the
    // key stopped the repeats.
    world.StepSeconds(1.0f);
    EXPECT_EQ(Selected(), "Row2");
}

} // namespace
} // namespace eng::test
