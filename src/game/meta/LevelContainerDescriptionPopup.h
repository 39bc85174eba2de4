#pragma once
// LevelContainerDescriptionPopup: the hub's panel describing the level
// container whose pad the avatar stands on, with the start button. Stepping
// on a pad scales the panel in with that container's pictures and text and
// shows the button; stepping off fades it out and hides the button, so a
// container starts only from its own pad. The button composes the
// container's next level and loads the level scene; taps after the first
// are ignored, so a level is composed once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "game/meta/LevelContainer.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace eng

namespace game {

class MetaGameManager;
class MetaLevelsSettings;

class LevelContainerDescriptionPopup : public eng::Component {
    ENG_TYPE(LevelContainerDescriptionPopup)
public:
    static constexpr float ShowScale = 2.0f;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr const char* LevelScene = "Game";

    // Designer data
    std::vector<eng::Ref<LevelContainer>> levelContainers;
    eng::Ref<eng::Text> descriptionText;
    eng::Ref<eng::GameObject> startButton;
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Image> iconBack;
    eng::Ref<eng::Image> iconShadow;

    // Lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Pads set, the start button set, a transparency group on the panel.
    std::vector<eng::DataIssue> CheckData() const override;

    // Wired to the start button
    void ButtonStart();

    // Queries
    const MetaLevelsSettings* Shown() const { return _curLevelSettings.Get(); }
    bool IsStarting() const { return _starting; }

private:
    void Show(MetaLevelsSettings* container);
    void Hide();
    // The panel's rectangle: the transparency group's object.
    eng::Transform* Panel() const;

    struct Subscription {
        eng::Ref<LevelContainer> pad;
        LevelContainer::PlayerEnterAction::Token enter = 0;
        LevelContainer::PlayerExitAction::Token exit = 0;
    };

    MetaGameManager* _metaGameManager = nullptr;
    eng::Ref<eng::CanvasGroup> _panel;
    eng::Ref<MetaLevelsSettings> _curLevelSettings;
    eng::Vector3 _panelScale{1, 1, 1};
    std::vector<Subscription> _subscriptions;
    bool _starting = false;
};

} // namespace game
