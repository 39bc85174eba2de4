/*
 * Keeps a cell's picture, marks and skin id together, and hands the cell itself to the tap
 * callback so that the receiver can read SkinId from it.
 */
#include "game/ui/ShopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/ShopTap.h"

namespace game {

void ShopPanel::Setting(eng::Sprite* sprite, bool isUse, const std::string& skinId, OnButtonClick action) {
    _skinId = skinId;
    if (SkinIcon) SkinIcon->SetSprite(sprite);
    if (UseIcon) UseIcon->SetActive(isUse);
    eng::Button* button = CellButton();
    if (!button) return;
    // The shop calls Setting again on each opening, so the old listener has to go first; otherwise
    // one tap would run the action once per opening. An empty action leaves the button with no
    // listener.
    button->onClick.RemoveAllListeners();
    if (!action) return;
    button->onClick.AddListener(eng::WeakCallback(this, [action](ShopPanel& self) { action(&self); }));
}

void ShopPanel::ChangeUse(bool isUse) {
    if (shopTap) shopTap->SetTab(true);
    if (UseIcon) UseIcon->SetActive(isUse);
    // Both values end in the owned look: a skin that is taken off still belongs to the player.
    Unlockedpanel(true);
}

void ShopPanel::Unlockedpanel(bool isUse) {
    if (OpenIcon) OpenIcon->SetActive(isUse);
    if (CloseIcon) CloseIcon->SetActive(!isUse);
}

void ShopPanel::SetActive(bool isActive) { GetGameObject()->SetActive(isActive); }

eng::Button* ShopPanel::CellButton() { return GetComponent<eng::Button>(); }

ENG_REFLECT(ShopPanel, eng::Component) {
    ENG_FIELD(shopTap);
    ENG_FIELD(SkinIcon);
    ENG_FIELD(UseIcon);
    ENG_FIELD(OpenIcon);
    ENG_FIELD(CloseIcon);
    ENG_METHOD(ChangeUse);
    ENG_METHOD(Unlockedpanel);
    ENG_METHOD(SetActive);
}

} // namespace game
