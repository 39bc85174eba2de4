/*
 * Draws a two-state switch from a single number, _position, which runs from 0 for off to 1 for on.
 * A change of the toggle only enables this component; Update then moves the number toward its
 * target and disables the component on arrival. Snap sets the number at once, and both paths draw
 * through Apply.
 */
#include "game/consent/ConsentSwitch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace game {

void ConsentSwitch::Awake() {
    if (eng::Toggle* toggle = GetToggle())
        toggle->onValueChanged.AddListener(eng::WeakCallback(this, [](ConsentSwitch& self, bool) {
            self.SetEnabled(true); // slide to the new state
        }));
    Snap();
}

void ConsentSwitch::Update() {
    const float target = Target();
    // The step is a share of the whole slide: a frame of 0.03 s over 0.12 s gives 0.25, so four
    // such frames cross the track.
    const float step = eng::Time::unscaledDeltaTime() / SlideSeconds;
    _position = eng::Mathf::MoveTowards(_position, target, step);
    Apply();
    if (eng::Mathf::Approximately(_position, target)) SetEnabled(false); // at rest: no more frames
}

void ConsentSwitch::Snap() {
    _position = Target();
    Apply();
}

eng::Toggle* ConsentSwitch::GetToggle() {
    if (!_toggle) _toggle = GetComponent<eng::Toggle>();
    return _toggle.Get();
}

float ConsentSwitch::Target() {
    eng::Toggle* toggle = GetToggle();
    return toggle && toggle->IsOn() ? 1.0f : 0.0f;
}

void ConsentSwitch::Apply() {
    const float t = eng::Mathf::Clamp01(_position);
    if (_track) _track->SetColor(eng::Color::Lerp(_offColor, _onColor, t));
    if (!_knob || !_track) return;
    const float trackWidth = _track->GetRectTransform()->GetRect().width;
    // A track of 100, a knob of 40 and a padding of 8 leave a travel of 44, so the knob runs from
    // -22 to 22. The lower bound of 0 keeps a knob too wide for its track in the middle.
    const float travel = std::max(0.0f, trackWidth - _knob->GetRect().width - 2 * _edgePadding);
    // Mirroring swaps the knob's side only; the colour above still follows the unmirrored
    // position.
    const float side = eng::Mathf::Clamp01(IsMirrored ? 1 - _position : _position);
    eng::Vector2 at = _knob->GetAnchoredPosition();
    _knob->SetAnchoredPosition({travel * (side - 0.5f), at.y});
}

std::vector<eng::DataIssue> ConsentSwitch::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_track) issues.push_back({"_track", "set it to the image of the switch's track"});
    if (!_knob) issues.push_back({"_knob", "set it to the rectangle of the switch's knob"});
    if (!GetGameObject() || !GetGameObject()->GetComponent<eng::Toggle>())
        issues.push_back({"", "put the switch on the object of the data-collection toggle"});
    return issues;
}

ENG_REFLECT(ConsentSwitch, eng::Component) {
    ENG_FIELD(_track);
    ENG_FIELD(_knob);
    ENG_FIELD(_onColor);
    ENG_FIELD(_offColor);
    ENG_FIELD(_edgePadding);
}

} // namespace game
