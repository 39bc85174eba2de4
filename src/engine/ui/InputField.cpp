/*
 * Edits one line of text: typed bytes go into a local copy, Set stores it and reports a change,
 * and Refresh pushes text and focus to the label, placeholder and caret. Update does nothing until
 * ActivateInputField has set the focus; Return, Escape, deselection and disabling all end in
 * DeactivateInputField. The string is handled as UTF-8, so characters are counted and removed by
 * their lead bytes.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Bytes after a character's first have the top bits 10: in the pair C3 A9, A9 matches and C3 does
// not.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++n;
    return n;
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
    // For C3 A9 this drops A9 and the line below drops C3, so one Backspace takes the whole
    // character.
    while (!s.empty() && IsContinuationByte(s.back()))
        s.pop_back();
    if (!s.empty()) s.pop_back();
}

} // namespace

void InputField::Start() { Refresh(); }

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!_focused) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        return;
    }
    std::string value = text;
    for (char c : Input::InputString()) {
        // Control characters (a pasted line break, a tab) have no place on one line.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        // Tested at lead bytes only, so an accepted character still gets its remaining bytes;
        // stopping here also drops the bytes that follow a refused lead.
        if (characterLimit > 0 && !IsContinuationByte(c) && CharacterCount(value) >= size_t(characterLimit))
            break;
        value.push_back(c);
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCharacter(value);
    Set(value, true);
    // Needed even when Set found no change, because the caret blinks with time.
    Refresh();
}

void InputField::SetText(const std::string& value) { Set(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Set(value, false); }

void InputField::Set(const std::string& value, bool notify) {
    if (value == text) return;
    text = value;
    // The display is updated before listeners run, so they see label and text in step.
    Refresh();
    if (notify) onValueChanged.Invoke(text);
}

bool InputField::IsEditingText() {
    const EventSystem* es = EventSystem::Current();
    const GameObject* selected = es ? es->GetCurrentSelectedGameObject() : nullptr;
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->IsFocused();
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!HasSelection()) Select();
    // A click on an already focused field leaves the blink phase alone.
    if (!_focused) _focusTime = Time::unscaledTime();
    _focused = true;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that calls this again returns at once.
    _focused = false;
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

void InputField::Refresh() {
    Text* label = textComponent.Get();
    if (label && label->GetText() != text) label->SetText(text);
    if (Graphic* hint = placeholder.Get()) hint->GetGameObject()->SetActive(text.empty());
    Graphic* mark = caret.Get();
    if (!mark) return;
    bool lit = _focused;
    // With a rate of 0.5, 0.7 s after focusing gives floor(1.4) = 1, odd and hidden; 1.2 s gives
    // 2, even and shown.
    if (lit && caretBlinkRate > 0.0f)
        lit = int(std::floor((Time::unscaledTime() - _focusTime) / caretBlinkRate)) % 2 == 0;
    mark->GetGameObject()->SetActive(lit);
    if (RectTransform* rt = mark->GetRectTransform(); rt && label) {
        const RectTransform* labelRect = label->GetRectTransform();
        const float width = labelRect ? labelRect->GetRect().width : label->GetPreferredWidth();
        // Text 240 wide in a label 200 wide puts the caret at 200, the label's edge.
        rt->anchoredPosition.x = std::min(label->GetPreferredWidth(), width);
    }
}

ENG_REFLECT(InputField, Selectable) {
    ENG_FIELD(text);
    ENG_FIELD(textComponent);
    ENG_FIELD(placeholder);
    ENG_FIELD(caret);
    ENG_FIELD(characterLimit);
    ENG_FIELD(caretBlinkRate);
    ENG_FIELD(onValueChanged);
    ENG_FIELD(onEndEdit);
    ENG_METHOD(SetText);
    ENG_METHOD(ActivateInputField);
    ENG_METHOD(DeactivateInputField);
}

} // namespace eng
