/*
 * Drives the consent window's keyboard, gamepad and touch navigation with injected input, then
 * checks which control is selected, which highlight shows and where it is drawn. Most tests call
 * Build, which makes an event system and a window of three buttons, and then Activate, which hands
 * those buttons to the navigation component in order. Input is injected, frames are stepped, and
 * the result is read from the selection or from the highlight component on a button. The last test
 * lays out its own canvas, since it needs a text label as the target graphic.
 */
#include "ConsentWindowRig.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consent/GDPRWindowFocusHighlight.h"
#include "game/consent/GDPRWindowNavigation.h"

namespace game::test {
namespace {

using eng::Input;
using eng::KeyCode;

class WindowNavigation : public ConsentWindowRig {
protected:
    // Has to run before Activate, which uses the buttons and the navigation made here. The flag
    // decides whether the event system gets the standard input module.
    void Build(bool standardModule) {
        events = MakeEventSystem(standardModule);
        window = MakeCanvas("Window");
        const char* names[] = {"Terms", "Privacy", "Accept"};
        for (int k = 0; k < 3; ++k) {
            eng::RectTransform* rt = eng::RectTransform::CreateObject(names[k], window);
            rt->sizeDelta = {400, 80};
            // The buttons sit at y = 200, 50 and -100. At a height of 80 they leave gaps of 70,
            // and the order from top to bottom is the index order, so down means the next index.
            rt->anchoredPosition = {0, 200.0f - 150 * k};
            auto* image = rt->GetGameObject()->AddComponent<eng::Image>();
            buttons[k] = rt->GetGameObject()->AddComponent<eng::Button>();
            buttons[k]->targetGraphic = image;
        }
        navigation = window->GetGameObject()->AddComponent<GDPRWindowNavigation>();
    }
    void Activate(int first) { navigation->Activate(buttons[first], {buttons[0], buttons[1], buttons[2]}); }
    // The fixture adds no highlight component itself, so tests ask for one only after Activate.
    GDPRWindowFocusHighlight* Highlight(int k) const {
        return buttons[k]->GetComponent<GDPRWindowFocusHighlight>();
    }
    // Shift stays down for the whole of PressKey and is let go afterwards, so later presses in the
    // same test are plain ones.
    void Shifted(KeyCode key) {
        Input::InjectKey(KeyCode::LeftShift, true);
        PressKey(key);
        Input::InjectKey(KeyCode::LeftShift, false);
    }

    eng::EventSystem* events = nullptr;
    eng::Transform* window = nullptr;
    eng::Button* buttons[3]{};
    GDPRWindowNavigation* navigation = nullptr;
};

TEST_F(WindowNavigation, TabWrapsAndArrowsStopAtTheEnds) {
    // The standard module moves along the links the navigation sets; without it the navigation moves.
    for (bool standardModule : {true, false}) {
        SCOPED_TRACE(standardModule ? "standard input module" : "no input module");
        Build(standardModule);
        Activate(0);
        EXPECT_TRUE(GDPRWindowNavigation::IsAnyActive());
        EXPECT_EQ(Selected(), "Terms");
        Shifted(KeyCode::Tab);
        EXPECT_EQ(Selected(), "Accept") << "Shift+Tab on the first selects the last";
        PressKey(KeyCode::DownArrow);
        EXPECT_EQ(Selected(), "Accept") << "down on the last does nothing";
        PressKey(KeyCode::Tab);
        EXPECT_EQ(Selected(), "Terms");
        PressKey(KeyCode::DownArrow);
        EXPECT_EQ(Selected(), "Privacy");
        PressKey(KeyCode::UpArrow);
        // The first press moves from Privacy to Terms; the second is the one that tries to leave
        // the list.
        PressKey(KeyCode::UpArrow);
        EXPECT_EQ(Selected(), "Terms") << "up on the first does nothing";

        navigation->Deactivate();
        EXPECT_FALSE(GDPRWindowNavigation::IsAnyActive());
        EXPECT_EQ(Selected(), "") << "the selection goes back to what it was";
        // Both are removed before the next pass calls Build again, so that its window and event
        // system are the only ones taking keys.
        eng::DestroyImmediate(window->GetGameObject());
        eng::DestroyImmediate(events->GetGameObject());
    }
}

TEST_F(WindowNavigation, SubmitPressesTheSelectedControlWithoutTheStandardModule) {
    Build(false);
    int accepted = 0;
    buttons[2]->onClick.AddListener([&] { ++accepted; });
    Activate(2);
    for (KeyCode key : {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::JoystickButton0})
        PressKey(key);
    EXPECT_EQ(accepted, 4);
}

TEST_F(WindowNavigation, ATapHidesTheHighlightUntilTheNextNavigation) {
    Build(true);
    Input::SetTouchSupported(false); // no touch screen: keys are expected
    Activate(1);
    EXPECT_TRUE(Highlight(1)->IsShown());
    EXPECT_FALSE(Highlight(0)->IsShown());
    EXPECT_NE(buttons[1]->GetTransform()->GetLocalScale().x, 1.0f) << "the focused control grows";

    Tap({10, 10});
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(Highlight(k)->IsShown()) << k;

    // A stick push counts as navigating again, and brings the selection the tap took back.
    Input::InjectAxis("Vertical", -0.9f);
    world.StepFrames(1);
    // Centring the stick before the second frame ends the push. It brings back Privacy without
    // also stepping on to a neighbour.
    Input::InjectAxis("Vertical", 0);
    world.StepFrames(1);
    EXPECT_EQ(Selected(), "Privacy");
    EXPECT_TRUE(Highlight(1)->IsShown());
}

TEST_F(WindowNavigation, ActivationExpectsKeysWithoutTouchOrWithAGamepad) {
    // A touch screen turns key navigation off unless a gamepad with a non-empty name is listed; an
    // empty name is only a vacant slot. Without touch it is on even with no gamepad.
    struct Case {
        bool touch;
        std::vector<std::string> pads;
        bool keys;
    } cases[] = {
        {true, {}, false},
        {true, {"", "Pad"}, true},
        {true, {""}, false}, // unplugged since
        {false, {}, true},
    };
    // One window serves all the cases. Activate runs again without a Deactivate in between, so it
    // has to take in the changed touch and joystick state each time.
    Build(true);
    for (const Case& c : cases) {
        Input::SetTouchSupported(c.touch);
        Input::SetJoystickNames(c.pads);
        Activate(0);
        EXPECT_EQ(GDPRWindowFocusHighlight::IsNavigatingWithoutPointer(), c.keys) << c.touch << c.pads.size();
        EXPECT_EQ(Highlight(0)->IsShown(), c.keys);
    }
}

TEST_F(WindowNavigation, CancelRunsOnlyTheWindowsAction) {
    Build(true);
    Activate(0);
    PressKey(KeyCode::Escape); // no action set: nothing happens
    EXPECT_EQ(Selected(), "Terms");
    int cancelled = 0;
    navigation->Cancelled = [&] { ++cancelled; };
    PressKey(KeyCode::Escape);
    PressKey(KeyCode::JoystickButton1);
    // Escape and the joystick button run the same callback once each, which makes 2. The Escape
    // pressed before the callback was set is not made up for later.
    EXPECT_EQ(cancelled, 2);
}

TEST_F(WindowNavigation, AStolenSelectionComesBackAFrameAfterTheNextInput) {
    Build(true);
    Activate(0);
    PressKey(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), "Privacy");
    eng::GameObject* thief = eng::RectTransform::CreateObject("Thief", MakeCanvas())->GetGameObject();
    events->SetSelectedGameObject(thief);
    world.StepFrames(3);
    EXPECT_EQ(Selected(), "Thief") << "nothing comes back without input";

    // The key is noticed in the first frame and the selection returns in the second, so Thief is
    // still selected in between. Privacy comes back rather than Terms, the control Activate
    // started on.
    Input::InjectKey(KeyCode::RightArrow, true);
    world.StepFrames(1);
    EXPECT_EQ(Selected(), "Thief");
    Input::InjectKey(KeyCode::RightArrow, false);
    world.StepFrames(1);
    EXPECT_EQ(Selected(), "Privacy") << "the last control inside the window";
}

TEST_F(WindowNavigation, ALeftAlignedLabelGetsAPlateHuggingItsText) {
    MakeEventSystem();
    eng::Transform* canvas = MakeCanvas();
    eng::RectTransform* rt = eng::RectTransform::CreateObject("Link", canvas);
    rt->sizeDelta = {400, 80};
    eng::RectTransform* labelRect = eng::RectTransform::CreateObject("Label", rt->GetTransform());
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    // Stretched over its parent with no size difference, the label is 400 units wide like the
    // button. The unit computed at the end relies on this.
    labelRect->sizeDelta = {0, 0};
    auto* label = labelRect->GetGameObject()->AddComponent<eng::Text>();
    label->text = "Terms";
    label->fontSize = 30;
    label->alignment = eng::TextAnchor::MiddleLeft;
    auto* button = rt->GetGameObject()->AddComponent<eng::Button>();
    button->targetGraphic = label;
    auto* navigation = canvas->GetGameObject()->AddComponent<GDPRWindowNavigation>();
    Input::SetTouchSupported(false);
    navigation->Activate(button, {button});
    world.StepFrames(1);

    auto* highlight = button->GetComponent<GDPRWindowFocusHighlight>();
    ASSERT_NE(highlight->Plate(), nullptr);
    EXPECT_EQ(highlight->Frame(), nullptr) << "a label gets a plate, not a frame";
    ASSERT_TRUE(highlight->Plate()->ActiveSelf());
    auto* plate = highlight->Plate()->GetComponent<eng::RectTransform>();
    const float textWidth = label->GetPreferredWidth();
    // Keeps the next check meaningful: text under 300 plus 24 units of padding on both sides stays
    // below 400, so a plate as wide as the whole label would fail.
    ASSERT_LT(textWidth, 300);
    EXPECT_NEAR(plate->GetSize().x, textWidth + 48, 0.5f);
    // Its left edge sits 24 units (the padding) left of the label's, in the label's own units.
    eng::Vector3 corners[4];
    plate->GetWorldCorners(corners);
    eng::Vector3 labelCorners[4];
    labelRect->GetWorldCorners(labelCorners);
    // Corners 0 and 2 are diagonal, so their x distance is the label's width in world units, and
    // dividing by 400 gives the world size of one unit. At a scale of 0.5 the width is 200 and the
    // padding 12.
    const float unit = (labelCorners[2].x - labelCorners[0].x) / 400;
    EXPECT_NEAR(corners[0].x, labelCorners[0].x - 24 * unit, 0.5f);
}

} // namespace
} // namespace game::test
