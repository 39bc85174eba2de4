/*
 * Drives a text field with injected taps, keys and text, and checks its content, its focus, its
 * visible parts and the callbacks it sends. Injected input takes effect when a frame is stepped,
 * so the helpers inject and then step. The fixture records every value change in one list, and the
 * tests compare that list at the end to catch extra notifications as well as missing ones.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

// A 300x40 field at (100, 100) with its label, placeholder and caret.
class InputFieldFixture : public UiFixture {
protected:
    InputFieldFixture() {
        MakeEventSystem();
        Image* box = MakeGraphic("Search", CanvasT(), {100, 100, 300, 40});
        field = box->GetGameObject()->AddComponent<InputField>();
        field->textComponent = MakeGraphic<Text>("Text", box->GetTransform(), {0, 0, 300, 40});
        field->placeholder = MakeGraphic<Text>("Placeholder", box->GetTransform(), {0, 0, 300, 40});
        field->caret = MakeGraphic("Caret", box->GetTransform(), {0, 0, 2, 30});
        // No blinking, so whether the caret is shown depends on the focus and not on the moment of
        // the check.
        field->caretBlinkRate = 0.0f;
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        world.StepFrames(1);
    }
    void Type(const std::string& utf8) {
        Input::InjectText(utf8);
        world.StepFrames(1);
    }
    bool Shown(const Ref<Graphic>& g) const { return g->GetGameObject()->ActiveSelf(); }

    InputField* field = nullptr;
    std::vector<std::string> changes;
};

TEST_F(InputFieldFixture, TakesTypedTextAndBackspaceOnlyWhileFocused) {
    Type("ignored");
    PressKey(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(Shown(field->placeholder));
    EXPECT_FALSE(Shown(field->caret));

    Tap({150, 120});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(InputField::IsEditingText());
    EXPECT_TRUE(Shown(field->caret));
    Type("ab");
    // The tab is dropped, and the rest of the string arrives as one change, not one per character.
    Type("cé\t");
    EXPECT_EQ(field->GetText(), "abcé");
    EXPECT_EQ(field->textComponent->GetText(), "abcé");
    EXPECT_FALSE(Shown(field->placeholder));
    PressKey(KeyCode::Backspace); // the two-byte é goes whole
    PressKey(KeyCode::Backspace);
    // The text and the Backspace sent before the tap left no entry here.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abcé", "abc", "ab"}));
    EXPECT_GT(field->caret->GetRectTransform()->anchoredPosition.x, 0.0f);

    Tap({500, 900}); // elsewhere: the field loses its focus
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(InputField::IsEditingText());
    Type("zz");
    EXPECT_EQ(field->GetText(), "ab");
}

TEST_F(InputFieldFixture, EndsEditingOnReturnAndKeepsItsLimit) {
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->characterLimit = 3;
    Tap({150, 120});
    Type("abcdef");
    EXPECT_EQ(field->GetText(), "abc");
    PressKey(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});

    // Updates the placeholder like any other change but adds no entry to the list, unlike SetText
    // below.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(Shown(field->placeholder));
    field->SetText("x");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "x"}));
}

} // namespace
} // namespace eng::test
