#pragma once
// ToggleGroup: at most one of its toggles is on; unless allowSwitchOff, one
// always is once the group has started.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {

class Toggle;

class ToggleGroup : public Component {
    ENG_TYPE(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void Start() override;

    // Toggles
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle off (their events run when notify).
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    // One toggle on unless switching off is allowed; never more than one.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> _toggles;
};

} // namespace eng
