#pragma once
// HCSettingsMenu: the settings drop-down of the level interface. The gear
// button's click (OnSettings) opens or closes it: the slider's value slides
// to the opened value (1, less 0.2 for every hidden entry under `content`)
// or to the closed value 0.152, while the gear turns once. A rating
// (RateUsDecisionEvent) takes one entry's worth off the opened value.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Slider;
class Toggle;
class Transform;
} // namespace eng

namespace game {

class EventManager;

class HCSettingsMenu : public eng::Component {
    ENG_TYPE(HCSettingsMenu)
public:
    static constexpr float ClosedValue = 0.152f;
    static constexpr float EntryValue = 0.2f; // opening taken by one entry
    static constexpr float SlideSeconds = 0.3f;

    // Designer data
    eng::Ref<eng::Transform> settingsLabel; // the gear icon
    eng::Ref<eng::Toggle> hapticToggle;     // not read by the menu
    eng::Ref<eng::Toggle> audioToggle;      // not read by the menu
    eng::Ref<eng::Slider> slider;           // the drop-down's opening, 0..1
    eng::Ref<eng::Transform> content;       // its children are the entries
    bool open = false;

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // The gear button's click: opens or closes the menu.
    void OnSettings();

    // State
    float ValueOpen() const { return _valueOpen; }

private:
    void OnRated();
    // Slides the slider to the opened or the closed value.
    void Slide();

    EventManager* _eventManager = nullptr;
    float _valueOpen = 1.0f;
    bool _subscribed = false;
};

} // namespace game
