/*
 * Works out how far the drop-down opens and tweens the slider there. A click recounts the hidden
 * entries, flips the open flag and calls Slide; a rating event only lowers the opened value and
 * calls Slide. Slide alone decides between the opened and the closed value, so the flag and the
 * value must be updated before it is called.
 */
#include "game/ui/HCSettingsMenu.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"

namespace game {

void HCSettingsMenu::OnInjected() {
    // The flag keeps a repeated injection from subscribing twice, which would take two entries'
    // worth off for one rating.
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<RateUsDecisionEvent>(this, &HCSettingsMenu::OnRated);
    _subscribed = true;
}

void HCSettingsMenu::OnRelease() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<RateUsDecisionEvent>(this, &HCSettingsMenu::OnRated);
    _subscribed = false;
}

std::vector<eng::DataIssue> HCSettingsMenu::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!slider) issues.push_back({"slider", "set it to the slider that opens the drop-down"});
    if (!content)
        issues.push_back({"content", "set it to the transform whose children are the menu entries"});
    return issues;
}

void HCSettingsMenu::OnSettings() {
    // Counted afresh on every click, so entries hidden or shown since the last one are picked up.
    // Two hidden entries give 1 - 2 * 0.2 = 0.6. The entry's own active flag is tested, so a
    // hidden parent does not make its children count as hidden.
    _valueOpen = 1.0f;
    if (eng::Transform* entries = content.Get())
        for (int i = 0; i < entries->GetChildCount(); ++i)
            if (!entries->GetChild(i)->GetGameObject()->ActiveSelf()) _valueOpen -= EntryValue;
    open = !open;
    if (eng::Transform* gear = settingsLabel.Get()) {
        // Finishes a turn still in progress first. The new turn is added to the current angle, so
        // starting halfway would leave the gear resting askew after quick clicks.
        eng::Tweens::Complete(gear);
        eng::Tweens::LocalRotate(gear, {0.0f, 0.0f, -360.0f}, SlideSeconds, eng::RotateMode::LocalAxisAdd);
    }
    Slide();
    eng::AudioManager::Current().PlaySound("click", 1.0f, 1.0f, 0.0f, "click");
}

// Lowers the value without recounting. The next click starts from 1 again, so the reduction is not
// applied twice. While the menu is closed, Slide still aims at the closed value.
void HCSettingsMenu::OnRated() {
    _valueOpen -= EntryValue;
    Slide();
}

void HCSettingsMenu::Slide() {
    eng::Slider* s = slider.Get();
    if (!s) return;
    // Ends the previous slide so that two tweens never write the slider together; it is found
    // through the target set at the end of this method.
    eng::Tweens::Complete(s);
    // The tween outlives this call, so its getter and setter hold a reference they can test in
    // case the slider is destroyed meanwhile.
    eng::Ref<eng::Slider> ref = s;
    eng::Tweens::To([ref] { return ref ? ref->GetValue() : 0.0f; },
                    [ref](float v) {
                        if (ref) ref->SetValue(v);
                    },
                    open ? _valueOpen : ClosedValue, SlideSeconds)
        .SetTarget(s);
}

ENG_REFLECT(HCSettingsMenu, eng::Component) {
    ENG_FIELD(settingsLabel);
    ENG_FIELD(hapticToggle);
    ENG_FIELD(audioToggle);
    ENG_FIELD(slider);
    ENG_FIELD(content);
    ENG_FIELD(open);
    ENG_METHOD(OnSettings);
    ENG_INJECT(_eventManager);
}

} // namespace game
