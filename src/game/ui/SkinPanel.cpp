/*
 * Shows one board cell and reports drops to the window by cell index. Init must give it the window
 * and index first, since merges and moves do nothing without a window. Both change the visible
 * cells before the window is told about the board, and isBusy is what dragged skins read to tell a
 * free cell from an occupied one.
 */
#include "game/ui/SkinPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ui/SkinMerge.h"
#include "game/ui/WindowMerge.h"

namespace game {

void SkinPanel::Init(WindowMerge* windowMerge, int id) {
    _windowMerge = windowMerge;
    _idPanel = id;
}

void SkinPanel::SetSkins(eng::Sprite* sprite, int level) {
    SetActive(true);
    SkinMerge* skin = _curSkin.Get();
    if (!skin) return;
    skin->SettingSkin(sprite, level);
    if (levelSkin) levelSkin->SetText(std::to_string(level));
    eng::Transform* t = skin->GetTransform();
    // A pop still running would pull at the same scale. The new one goes to 1.2 and back to 1.0,
    // 0.2 seconds each way.
    eng::Tweens::Kill(t);
    eng::Tweens::Scale(t, 1.2f, 0.2f)
        .SetEase(eng::Ease::OutExpo)
        .OnComplete([t = eng::Ref<eng::Transform>(t)] {
            if (t) eng::Tweens::Scale(t.Get(), 1.0f, 0.2f);
        });
}

void SkinPanel::SetActive(bool value) {
    isBusy = value;
    ShowLabel(value);
    if (_curSkin) _curSkin->GetGameObject()->SetActive(value);
}

void SkinPanel::ShowLabel(bool value) {
    if (!levelSkin) return;
    // Switches the label's parent so that whatever surrounds the text goes with it; a label
    // without a parent is switched itself.
    eng::Transform* parent = levelSkin->GetTransform()->GetParent();
    (parent ? parent->GetGameObject() : levelSkin->GetGameObject())->SetActive(value);
}

void SkinPanel::CombineEntities(SkinMerge* targetEntity) {
    SkinPanel* source = targetEntity ? targetEntity->Panel() : nullptr;
    if (!source || !_windowMerge) return;
    // The source is hidden first, then this cell is raised, and the source's board entry is
    // removed last, by its index.
    source->SetActive(false);
    LevelUp();
    _windowMerge->RemoveSkinInPanel(source->Id());
}

void SkinPanel::LevelUp() {
    if (_windowMerge) _windowMerge->LevelUpSkinInPanel(_idPanel);
}

void SkinPanel::ChangePerentSkin(eng::Sprite* sprite, int level, SkinPanel* oldPerent) {
    if (!oldPerent || !_windowMerge) return;
    SetSkins(sprite, level);
    oldPerent->SetActive(false);
    _windowMerge->ChangePanel(_idPanel, oldPerent->Id());
}

ENG_REFLECT(SkinPanel, eng::Component) {
    ENG_FIELD(_curSkin);
    ENG_FIELD(levelSkin);
}

} // namespace game
