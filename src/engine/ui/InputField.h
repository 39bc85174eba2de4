#pragma once
// InputField: a one-line text field. A click focuses it (and selects it);
// while focused it takes the text typed each frame (Input::InputString, fed
// by the window's text-input events) and Backspace removes the last
// character; losing the selection, Return, Escape or disabling ends the
// editing. Every change of the text runs onValueChanged with the new text;
// onEndEdit runs with the text when the editing ends.
//
// Display: textComponent shows the text, placeholder shows only while the
// text is empty, and caret shows while focused, blinking every
// caretBlinkRate seconds (0: steady) and placed after the text (its rect's
// anchored x is set to the text's width, so anchor it at the text's left).
// On the desktop the window delivers text input without asking; a phone's
// on-screen keyboard is not opened. Key controls of the game ask
// IsEditingText first, so typing into a field presses nothing else.

#include <string>

#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
    ENG_TYPE(InputField)
public:
    // Designer data
    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<Graphic> caret;
    int characterLimit = 0; // in characters; 0: no limit
    float caretBlinkRate = 0.5f;
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;

    // Lifecycle
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // Text
    const std::string& GetText() const { return text; }
    // Replaces the text; onValueChanged runs when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    // Focus
    bool IsFocused() const { return _focused; }
    // Whether the current event system's selection is a field being edited.
    static bool IsEditingText();
    // Focuses (and selects) the field as a click does.
    void ActivateInputField();
    // Ends the editing (onEndEdit runs when it was focused).
    void DeactivateInputField();

    // Handlers
    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    void Set(const std::string& value, bool notify);
    void Refresh();

    bool _focused = false;
    float _focusTime = 0.0f;
};

} // namespace eng
