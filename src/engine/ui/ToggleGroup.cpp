/*
 * Holds the rule of how many toggles may be on. Toggles register themselves while enabled;
 * Toggle::Set calls NotifyToggleOn, which calls Set on the others in turn, and that ends because
 * an unchanged value returns at once.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

ENG_REFLECT(ToggleGroup, eng::Component) {
    ENG_FIELD(allowSwitchOff);
    ENG_METHOD(SetAllowSwitchOff);
    ENG_METHOD(SetAllTogglesOff);
}

void ToggleGroup::Start() { EnsureValidState(); }

// Registration order matters: EnsureValidState favours the earliest toggle. Registering twice
// changes nothing.
void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : _toggles)
        if (r.Get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    // A snapshot: switching one off may run code that changes the group.
    std::vector<Ref<Toggle>> others = _toggles;
    for (auto& r : others) {
        Toggle* o = r.Get();
        if (!o || o == t) continue;
        if (notify)
            o->SetIsOn(false);
        else
            o->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& r) { return r && r->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : _toggles)
        if (r && r->IsOn()) out.push_back(r.Get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool oldAllow = allowSwitchOff;
    // Otherwise Toggle::Set would refuse to switch off the last one; the old setting comes back
    // after the loop.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> all = _toggles;
    for (auto& r : all) {
        if (!r) continue;
        if (notify)
            r->SetIsOn(false);
        else
            r->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = oldAllow;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, so that front() below is a living toggle.
    std::erase_if(_toggles, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) _toggles.front()->SetIsOn(true);
    // Collected again, since the line above may have switched one on. With A off and B and C on, B
    // stays and C goes off.
    auto on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

} // namespace eng
