/*
 * Tests interactive controls with simulated touches and key presses. A control is built from
 * rectangles with round numbers, so the expected values can be worked out from the touch position.
 * The input goes in through the fixture's helpers, and the test then reads the control's value,
 * the change events it raised and where its parts ended up on screen. The last test instead
 * changes the groups above a button and asks after each change whether it may be used.
 */
#include "UiFixture.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"

namespace eng::test {
namespace {

class Controls : public UiFixture {
protected:
    Controls() { events = MakeEventSystem(); }
    EventSystem* events = nullptr;
};

TEST_F(Controls, SliderFollowsPressDragAndArrowKeys) {
    // A 200-wide bar at x 100..300 with a fill and a handle in it.
    Image* bar = MakeGraphic("Volume", CanvasT(), {100, 100, 200, 20});
    auto* slider = bar->GetGameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", bar->GetTransform(), {0, 0, 0, 0});
    RectTransform* handle = RectTransform::CreateObject("Handle", bar->GetTransform());
    handle->sizeDelta = {10, 20};
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    TouchDown({170, 110}); // 35% along
    // (170 - 100) / 200 of the range 0 to 10 is 3.5, which rounds to 4.
    EXPECT_EQ(slider->GetValue(), 4.0f);
    TouchMove({250, 110});
    TouchMove({251, 110}); // still 8 after rounding: no change reported
    TouchUp({251, 110});
    EXPECT_EQ(slider->GetValue(), 8.0f);
    // The fill covers 8/10 of the 200-wide bar, and the handle is centred at the same point: 100 +
    // 160 = 260.
    EXPECT_NEAR(fill->GetScreenRect().width, 160, 0.01f);
    EXPECT_NEAR(handle->GetScreenCenter().x, 260, 0.01f);

    PressKey(KeyCode::RightArrow);
    PressKey(KeyCode::RightArrow);
    PressKey(KeyCode::RightArrow); // clamped at the maximum
    // The second move and the third key press leave the value as it was, so neither reports a
    // change.
    EXPECT_EQ(changes, (std::vector<float>{4, 8, 9, 10}));
    slider->SetValueWithoutNotify(2);
    // The value is already 2 from the silent call above, so setting it again raises nothing.
    slider->SetValue(2);
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(Controls, JoystickReadsTheDragInsideItsBackground) {
    Image* area = MakeGraphic("StickArea", CanvasT(), {0, 0, 540, 400});
    auto* stick = area->GetGameObject()->AddComponent<Joystick>();
    // The background spans 100 to 300 on both axes, which gives a centre of (200, 200) and a
    // radius of 100.
    RectTransform* bg = MakeRect("Background", area->GetTransform(), {100, 100, 200, 200});
    RectTransform* knob = RectTransform::CreateObject("Handle", bg->GetTransform());
    knob->sizeDelta = {50, 50};
    stick->background = bg;
    stick->handle = knob;
    stick->deadZone = 0.1f;
    world.StepFrames(1);

    TouchDown({250, 200}); // half a radius right of the centre (200, 200)
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
    EXPECT_NEAR(knob->GetScreenCenter().x, 250, 0.01f);
    TouchMove({200, 500}); // far above: clamped to length 1
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    // 5 / 100 = 0.05 lies below the dead zone of 0.1, so the direction is exactly zero.
    TouchMove({205, 200}); // inside the dead zone
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    // Moves the stick out again first; a release from the dead zone would not show that letting go
    // resets it.
    TouchMove({100, 100});
    TouchUp({100, 100});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_NEAR(knob->GetScreenCenter().x, 200, 0.01f);

    stick->axisOptions = Joystick::AxisOptions::Horizontal;
    stick->SetInput({0.3f, 0.9f});
    // The horizontal option drops the 0.9 and passes 0.3 on unchanged.
    EXPECT_EQ(stick->Direction(), Vector2(0.3f, 0));
    // Input set from code counts as holding the stick until it is released, without a touch.
    EXPECT_TRUE(stick->IsHeld());
    stick->ReleaseInput();
    EXPECT_FALSE(stick->IsHeld());
}

// A control asks the groups above it every frame and keeps which they are: each change must still count.
TEST_F(Controls, AControlIsInteractableAsTheGroupsAboveItAllow) {
    Image* window = MakeGraphic("Window", CanvasT(), {0, 0, 540, 960});
    Image* panel = MakeGraphic("Panel", window->GetTransform(), {0, 0, 300, 300});
    auto* button =
        MakeGraphic("Play", panel->GetTransform(), {0, 0, 100, 50})->GetGameObject()->AddComponent<Button>();
    // Empty until the second case adds the group; the cases after it use it through the reference
    // they capture.
    CanvasGroup* panelGroup = nullptr;
    // The cases build on each other and must keep their order. The near group's permission doesn't
    // lift the ban from the window, but ignoring the groups above does. Disabling the near group
    // also ends that ignoring, so the ban is back until the button leaves the window.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool interactable;
    } cases[] = {
        {"no groups", [] {}, true},
        {"a group that forbids it",
         [&] { (panelGroup = panel->GetGameObject()->AddComponent<CanvasGroup>())->interactable = false; },
         false},
        {"the group allowing it again", [&] { panelGroup->interactable = true; }, true},
        {"a group further up forbidding it",
         [&] { window->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"the near group ignoring the ones above", [&] { panelGroup->ignoreParentGroups = true; }, true},
        {"the near group disabled", [&] { panelGroup->SetEnabled(false); }, false},
        {"the control moved out of the window", [&] { button->GetTransform()->SetParent(CanvasT(), false); },
         true},
    };
    for (const auto& step : cases) {
        step.apply();
        // Asked right after the change and again one frame later, so stale knowledge of the groups
        // would show in either place.
        EXPECT_EQ(button->IsInteractable(), step.interactable) << step.change;
        world.StepFrames(1);
        EXPECT_EQ(button->IsInteractable(), step.interactable) << step.change << ", a frame later";
    }
}

} // namespace
} // namespace eng::test
