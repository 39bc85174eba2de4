/*
 * Turns the clicks of a Button, or a Toggle being switched on, into one shared path: Awake
 * attaches a listener, the listener calls Clicked, and Clicked runs the derived class's action and
 * then the sound. CheckData looks for the same two components, so it can report beforehand the
 * set-up that makes Awake throw.
 */
#include "game/ui/baseBtnClickHelper.h"

#include <stdexcept>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace game {

namespace {
constexpr const char* kClickGroup = "click";
} // namespace

void baseBtnClickHelper::Awake() {
    _btn = GetComponent<eng::Button>();
    _toggle = GetComponent<eng::Toggle>();
    // A Button wins when the object has both; the early return keeps one press from being handled
    // twice.
    if (eng::Button* button = _btn.Get()) {
        button->onClick.AddListener(eng::WeakCallback(this, &baseBtnClickHelper::Clicked));
        return;
    }
    if (eng::Toggle* toggle = _toggle.Get()) {
        toggle->onValueChanged.AddListener(eng::WeakCallback(this, [](baseBtnClickHelper& self, bool on) {
            if (on) self.Clicked(); // switching off is no click
        }));
        return;
    }
    throw std::invalid_argument("Cant find Button or Toggle component on " + GetGameObject()->GetName());
}

std::vector<eng::DataIssue> baseBtnClickHelper::CheckData() const {
    if (GetComponent<eng::Button>() || GetComponent<eng::Toggle>()) return {};
    return {{"", "add a Button (or a Toggle) to the object; its clicks are what this reacts to"}};
}

void baseBtnClickHelper::Clicked() {
    // _click_sound is read after the action, so a change made by _on_click already applies to this
    // click.
    _on_click();
    eng::AudioManager::Current().PlaySound(kClickGroup, 1.0f, 1.0f, 0.0f, _click_sound);
}

ENG_REFLECT(baseBtnClickHelper, eng::Component) { ENG_FIELD(_click_sound); }

} // namespace game
