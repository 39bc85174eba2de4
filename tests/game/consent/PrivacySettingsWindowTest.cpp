/*
 * Drives the privacy settings window, loaded from its real prefab, through key presses, button
 * presses and stepped frames. The fixture plays the owner of the window: the setup's callbacks
 * read and write its consent field, count closes and hand out a task for the consent form. Tests
 * change the setup first, then call Open(), then step RevealFrames before using the controls. Much
 * of the behaviour takes effect in later frames, so the number of frames stepped between two
 * checks is part of what is tested.
 */
#include "ConsentWindowRig.h"

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/routine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/consent/ConsentSwitch.h"
#include "game/consent/GDPRWindowNavigation.h"
#include "game/consent/PrivacySettingsWindowController.h"

namespace game::test {
namespace {

using eng::KeyCode;

class PrivacySettingsWindow : public ConsentWindowRig {
protected:
    // The window reports its close to this fixture: it goes while the fixture still stands.
    void TearDown() override {
        // Skipped when Open() found no prefab and root was never set.
        if (root) eng::DestroyImmediate(root.Get());
    }
    // The callbacks capture this fixture, so the window must not call them after it is gone. With
    // refuse set, SetConsent drops the value without an error, and the refusal shows only in
    // GetConsent still returning the old answer.
    PrivacySettingsWindow() {
        setup->Texts = {"Privacy Settings", "Terms of Use",          "Privacy Policy",
                        "Consent Settings", "Allow data collection", "Back"};
        setup->IsCmpAvailable = true;
        setup->GetConsent = [this] { return consent; };
        setup->SetConsent = [this](bool value) {
            if (!refuse) consent = value;
        };
        setup->TermsLink = "https://terms";
        setup->OpenCmp = [this] {
            ++cmpOpened;
            // The same source serves each opening, so the form stays open until a test completes
            // it.
            return form.GetTask();
        };
        setup->OnClose = [this] { ++closes; };
    }
    // The time scale is global. Resetting it here also covers a test that leaves early through a
    // failed ASSERT, which would otherwise leave time stopped for the tests after it.
    ~PrivacySettingsWindow() override { eng::Time::SetTimeScale(1); }

    // Returns null if the prefab doesn't load, so callers assert on the result first. Passing
    // false leaves the window uninitialized, for tests that prepare its labels or call
    // Initialize() themselves.
    PrivacySettingsWindowController* Open(bool initialize = true) {
        eng::Prefab* prefab = world.Assets().Load<eng::Prefab>("resources/PrivacySettingsWindow.json");
        if (!prefab) return nullptr;
        root = eng::Instantiate(prefab);
        window = root->GetComponent<PrivacySettingsWindowController>();
        if (initialize) window->Initialize(setup);
        return window;
    }
    // Records where each of six Tab presses lands, starting from the current selection, so the
    // first name is the stop after it. Six is more than the five stops of the full window, which
    // makes the wrap-around visible: the sixth name repeats the first.
    std::vector<std::string> TabCycle() {
        std::vector<std::string> names;
        for (int i = 0; i < 6; ++i) {
            PressKey(KeyCode::Tab);
            names.push_back(Selected());
        }
        return names;
    }
    // Measured from the knob's anchor; tests use only the sign, which tells the side the knob is
    // on.
    float KnobX() const { return window->_dataCollectionSwitch->_knob->GetAnchoredPosition().x; }

    std::shared_ptr<PrivacySettingsWindowSetup> setup = std::make_shared<PrivacySettingsWindowSetup>();
    bool consent = false;
    bool refuse = false;
    int cmpOpened = 0;
    int closes = 0;
    // Lets a test decide when the consent form ends and whether it fails.
    eng::TaskCompletionSource<void> form;
    eng::Ref<eng::GameObject> root;
    PrivacySettingsWindowController* window = nullptr;
};

TEST_F(PrivacySettingsWindow, AnEmptySetupIsRefused) {
    ASSERT_NE(Open(false), nullptr);
    EXPECT_THROW(window->Initialize(nullptr), std::invalid_argument);
}

TEST_F(PrivacySettingsWindow, OpensFourFramesLaterAndClosesOnceAFrameAfterBack) {
    ASSERT_NE(Open(), nullptr);
    // The window exists at once but stays transparent until RevealFrames have passed.
    EXPECT_EQ(window->_canvasGroup->GetAlpha(), 0.0f);
    world.StepFrames(PrivacySettingsWindowController::RevealFrames);
    EXPECT_EQ(window->_canvasGroup->GetAlpha(), 1.0f);
    EXPECT_EQ(Selected(), "TermsButton");
    EXPECT_EQ(TabCycle(),
              (std::vector<std::string>{"PrivacyButton", "ConsentSettingsButton", "DataCollectionRow",
                                        "BackButton", "TermsButton", "PrivacyButton"}));
    // One frame with Escape down reports nothing yet. The close arrives in the next frame, stepped
    // after the key is released.
    eng::Input::InjectKey(KeyCode::Escape, true);
    world.StepFrames(1);
    EXPECT_EQ(closes, 0);
    eng::Input::InjectKey(KeyCode::Escape, false);
    world.StepFrames(1);
    EXPECT_EQ(closes, 1);
    // Destroying a window that has already reported its close must not report a second one.
    eng::DestroyImmediate(root.Get());
    EXPECT_EQ(closes, 1);
}

TEST_F(PrivacySettingsWindow, WithoutDataCollectionTheSwitchIsHiddenAndSkipped) {
    setup->IsDataCollectionAvailable = false;
    // Takes the consent settings button out as well. Three stops remain, so the six recorded
    // presses go round the window twice.
    setup->IsCmpAvailable = false;
    ASSERT_NE(Open(), nullptr);
    world.StepFrames(PrivacySettingsWindowController::RevealFrames);
    EXPECT_FALSE(window->_dataCollectionToggle->GetGameObject()->ActiveSelf());
    EXPECT_EQ(TabCycle(), (std::vector<std::string>{"PrivacyButton", "BackButton", "TermsButton",
                                                    "PrivacyButton", "BackButton", "TermsButton"}));
}

TEST_F(PrivacySettingsWindow, RightToLeftMirrorsTheSwitchRow) {
    setup->Texts.IsRightToLeft = true;
    // Set before opening so that the knob starts in the on position, whose side is checked below.
    consent = true;
    ASSERT_NE(Open(), nullptr);
    eng::Text& label = *window->_dataCollectionText;
    EXPECT_EQ(label.alignment, eng::TextAnchor::MiddleRight);
    EXPECT_GT(label.GetRectTransform()->GetOffsetMin().x, 0) << "the label's room starts after the switch";
    EXPECT_EQ(window->_dataCollectionToggle->targetGraphic->GetRectTransform()->anchorMin.x, 0.0f)
        << "the switch sits on the left";
    EXPECT_LT(KnobX(), 0) << "mirrored, on is on the left";
}

TEST_F(PrivacySettingsWindow, LinkLabelsShrinkUntilTheyFit) {
    // The two sizes together pin the shrink step. From 30 the label ends at 26, from 31 at 25,
    // although 26 is known to fit: going down by one would have stopped both at 26. Steps of two
    // give 30, 28, 26 and 31, 29, 27, 25.
    struct Case {
        int size;
        int fitted;
    } cases[] = {{30, 26}, {31, 25}};
    for (const Case& c : cases) {
        setup->Texts.Privacy = std::string(120, 'W');
        // Opened uninitialized because the fitting happens in Initialize(), so the starting sizes
        // must be in place before it runs.
        ASSERT_NE(Open(false), nullptr);
        window->_privacyText->fontSize = c.size;
        window->_termsText->fontSize = c.size;
        window->Initialize(setup);
        EXPECT_EQ(window->_privacyText->fontSize, c.fitted) << c.size;
        EXPECT_EQ(window->_termsText->fontSize, c.size) << "a label that fits keeps its size";
        // The next case needs a fresh window; this one's label has already been shrunk.
        eng::DestroyImmediate(root.Get());
    }
}

TEST_F(PrivacySettingsWindow, TheConsentFormOpensOnceAtATime) {
    ASSERT_NE(Open(), nullptr);
    world.StepFrames(PrivacySettingsWindowController::RevealFrames);
    window->_consentSettingsButton->Press();
    // The task from the first press is still pending, so this press has to be ignored and the
    // count stays at 1.
    window->_consentSettingsButton->Press();
    EXPECT_EQ(cmpOpened, 1);
    // While the form is open, the window blocks both ways of operating it: the canvas group for
    // pointer input and the navigation for keys.
    EXPECT_TRUE(window->IsBusy());
    EXPECT_FALSE(window->_canvasGroup->interactable);
    EXPECT_FALSE(GDPRWindowNavigation::IsAnyActive());
    world.StepFrames(3);

    // A failing form must release the window like a finished one. The failure is logged, not
    // thrown, and the selection returns to the button that opened the form.
    form.TrySetException(std::make_exception_ptr(std::runtime_error("no form")));
    world.StepFrames(2);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Error,
                              "[Orvel User Consent Manager] Privacy settings: the CMP failed: no form"));
    EXPECT_TRUE(window->_canvasGroup->interactable);
    EXPECT_EQ(Selected(), "ConsentSettingsButton");
    // The source has already failed, so this press gets a task that is over from the start. Only
    // the renewed call to OpenCmp is checked.
    window->_consentSettingsButton->Press();
    EXPECT_EQ(cmpOpened, 2) << "usable again";
}

TEST_F(PrivacySettingsWindow, TheSwitchSlidesInUnscaledTimeAndSnapsBackWhenRefused) {
    ASSERT_NE(Open(), nullptr);
    world.StepFrames(PrivacySettingsWindowController::RevealFrames);
    ConsentSwitch& knob = *window->_dataCollectionSwitch;
    EXPECT_EQ(knob.Position(), 0.0f);
    // Stops scaled time, so a slide driven by it would never leave 0.
    eng::Time::SetTimeScale(0);
    window->_dataCollectionToggle->SetIsOn(true);
    EXPECT_TRUE(consent);
    world.StepFrames(3); // 0.05 s
    // The expected position is elapsed time divided by SlideSeconds, which holds only for a linear
    // slide; adding easing would break this check.
    EXPECT_NEAR(knob.Position(), 3 * world.FrameDt() / ConsentSwitch::SlideSeconds, 1e-4);
    world.StepFrames(5); // 0.133 s in all
    EXPECT_EQ(knob.Position(), 1.0f);
    EXPECT_GT(KnobX(), 0);
    EXPECT_FALSE(knob.IsEnabled()) << "at rest it needs no frames";

    refuse = true;
    // The toggle is checked without stepping a frame, so the refused change has to be undone
    // inside this call. The knob must then stand at 1 after one frame, with no slide back.
    window->_dataCollectionToggle->SetIsOn(false);
    EXPECT_TRUE(window->_dataCollectionToggle->IsOn()) << "the refused change goes back";
    world.StepFrames(1);
    EXPECT_EQ(knob.Position(), 1.0f);
}

TEST_F(PrivacySettingsWindow, HindiTextsUseTheLegacyFont) {
    setup->Texts.IsHindi = true;
    // The conversion writes the vowel sign before its consonant, giving the Latin letters "fd".
    // They look like Hindi only in the legacy font, so converted text and font swap have to go
    // together.
    setup->Texts.Back = "\u0915\u093F";
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(window->_backText->GetText(), "fd");
    EXPECT_EQ(window->_titleText->font.Get(), window->_hindiFont.Get());
    EXPECT_EQ(window->_termsOutline->effectDistance, eng::Vector2(0.3f, -0.3f));
}

} // namespace
} // namespace game::test
