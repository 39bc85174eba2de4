/*
 * Prepares the panel for one skin and then shows it. The price is written only for an existing,
 * locked skin, and the button is bound only when the balance covers it. The click goes through
 * BuySkin::Purchase, which checks ownership and balance again, since both may have changed by
 * then.
 */
#include "game/ui/ConfirmShopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/SaveManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"
#include "game/ui/BuySkin.h"

namespace game {

void ConfirmShopPanel::Open(const std::string& idSkin) {
    if (_skinsService && _moneyService && !_skinsService->IsSkinOpen(idSkin) &&
        _skinsService->ExistsSkin(idSkin)) {
        const int price = _skinsService->GetPrice(idSkin);
        if (_priceText) _priceText->SetText(std::to_string(price));
        if (_moneyService->SoftMoney() < price) {
            eng::Log::Error("no money");
        } else if (_buyBtn) {
            // Removing the old listeners first keeps one click from also buying a skin chosen in
            // an earlier Open.
            _buyBtn->onClick.RemoveAllListeners();
            _buyBtn->onClick.AddListener(eng::WeakCallback(this, [idSkin](ConfirmShopPanel& self) {
                BuySkin::Purchase(self._skinsService, self._moneyService, self._saveManager, idSkin);
            }));
        }
    }
    GetGameObject()->SetActive(true);
}

ENG_REFLECT(ConfirmShopPanel, eng::Component) {
    ENG_FIELD(_priceText);
    ENG_FIELD(_buyBtn);
    ENG_INJECT(_skinsService);
    ENG_INJECT(_moneyService);
    ENG_INJECT(_saveManager);
    ENG_METHOD(Open);
}

} // namespace game
