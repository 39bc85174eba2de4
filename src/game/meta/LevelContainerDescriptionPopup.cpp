/*
 * Listens to the enter and exit events of the listed pads while enabled and turns them into Show
 * and Hide. Show remembers the container in _curLevelSettings, and ButtonStart later hands that
 * container's name to the progression service before loading the level scene. The panel is
 * animated through two separate tween targets, its transform for the scale and its CanvasGroup for
 * the transparency, so each has to be killed on its own.
 */
#include "game/meta/LevelContainerDescriptionPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/SceneLoader.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaLevelsSettings.h"

namespace game {

void LevelContainerDescriptionPopup::Awake() {
    _panel = GetComponentInChildren<eng::CanvasGroup>(true);
    // The resting size must be read before the first Show, which enlarges the panel; reading it in
    // mid-tween would make the enlarged size permanent.
    if (eng::Transform* panel = Panel()) _panelScale = panel->GetLocalScale();
}

void LevelContainerDescriptionPopup::OnEnable() {
    for (const auto& pad : levelContainers) {
        if (!pad) continue;
        Subscription s;
        // The pad is kept beside its two tokens so that OnDisable unsubscribes from the very pads
        // used here, even if levelContainers has changed since.
        s.pad = pad;
        s.enter = pad->OnPlayerEnterEvent.Subscribe(eng::WeakCallback(
            this, [](LevelContainerDescriptionPopup& self, MetaLevelsSettings* c) { self.Show(c); }));
        s.exit =
            pad->OnPlayerExitEvent.Subscribe(eng::WeakCallback(this, &LevelContainerDescriptionPopup::Hide));
        _subscriptions.push_back(s);
    }
}

void LevelContainerDescriptionPopup::OnDisable() {
    for (const Subscription& s : _subscriptions) {
        // A pad can be gone before this panel is disabled; its events went with it, so there is
        // nothing to unsubscribe from.
        if (!s.pad) continue;
        s.pad->OnPlayerEnterEvent.Unsubscribe(s.enter);
        s.pad->OnPlayerExitEvent.Unsubscribe(s.exit);
    }
    _subscriptions.clear();
}

std::vector<eng::DataIssue> LevelContainerDescriptionPopup::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (levelContainers.empty())
        issues.push_back({"levelContainers", "list the level-container pads it describes"});
    for (size_t i = 0; i < levelContainers.size(); ++i)
        if (!levelContainers[i])
            issues.push_back(
                {"levelContainers[" + std::to_string(i) + "]", "set it to a pad, or remove the entry"});
    if (!startButton) issues.push_back({"startButton", "set it to the start button shown on a pad"});
    if (!GetComponentInChildren<eng::CanvasGroup>(true))
        issues.push_back(
            {"", "add a CanvasGroup to the panel (on this object or a child): it fades the panel"});
    return issues;
}

eng::Transform* LevelContainerDescriptionPopup::Panel() const {
    return _panel ? _panel->GetTransform() : nullptr;
}

void LevelContainerDescriptionPopup::Show(MetaLevelsSettings* container) {
    if (!container) return;
    if (icon) icon->SetSprite(container->Icon.Get());
    if (iconBack) iconBack->SetSprite(container->IconBack.Get());
    if (iconShadow) iconShadow->SetSprite(container->IconShadow.Get());
    if (descriptionText) descriptionText->SetText(container->Description);
    if (eng::Transform* panel = Panel()) {
        // A scale tween still running from an earlier pad would fight the new one. With a resting
        // scale of 1 the panel jumps to 2 and shrinks back to 1 in 0.2 s.
        eng::Tweens::Kill(panel);
        panel->SetLocalScale(_panelScale * ShowScale);
        eng::Tweens::Scale(panel, _panelScale, FadeSeconds).SetEase(eng::Ease::OutQuad);
    }
    if (_panel) {
        // Ends a fade-out left over from Hide, which would otherwise go on dimming the panel that
        // has just been made opaque.
        eng::Tweens::Kill(_panel.Get());
        _panel->SetAlpha(1.0f);
    }
    _curLevelSettings = container;
    if (startButton) startButton->SetActive(true);
}

// Fades from whatever alpha the panel has now and stops the scaling where it is; the next Show
// sets both afresh. _curLevelSettings is kept, so Shown still returns the last container after the
// panel has gone.
void LevelContainerDescriptionPopup::Hide() {
    if (eng::Transform* panel = Panel()) eng::Tweens::Kill(panel);
    if (_panel) {
        eng::Tweens::Kill(_panel.Get());
        eng::Tweens::FadeTo(_panel.Get(), 0.0f, FadeSeconds);
    }
    if (startButton) startButton->SetActive(false);
}

void LevelContainerDescriptionPopup::ButtonStart() {
    // A second tap while the level scene loads would compose (and, for a drawn level, draw) again.
    if (_starting || !_curLevelSettings) return;
    SceneLoader* loader = SceneLoader::instance();
    if (!loader || !_metaGameManager) {
        eng::Log::Error("LevelContainerDescriptionPopup: no scene loader or level progression service; the "
                        "hub cannot start a level (start the game from its first scene, or with --scene)");
        return;
    }
    // Set only after the services are found, so a failed attempt does not block a later tap.
    _starting = true;
    _metaGameManager->InitNextLevel(_curLevelSettings->GetName());
    loader->LoadScene(LevelScene, true);
}

ENG_REFLECT(LevelContainerDescriptionPopup, eng::Component) {
    ENG_FIELD(levelContainers);
    ENG_FIELD(descriptionText);
    ENG_FIELD(startButton);
    ENG_FIELD(icon);
    ENG_FIELD(iconBack);
    ENG_FIELD(iconShadow);
    ENG_INJECT(_metaGameManager);
    ENG_METHOD(ButtonStart);
}

} // namespace game
