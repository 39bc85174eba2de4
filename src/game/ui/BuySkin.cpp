/*
 * Splits a purchase into two stages: a click picks a skin and starts its reveal, and payment
 * follows when the coroutine resumes. waitIdSkin holds the skin being revealed, so that closing
 * the shop, disabling the button or clicking again can settle it early. Each of these paths ends
 * in Purchase, whose owned check stops a second charge.
 */
#include "game/ui/BuySkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/SaveManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"
#include "game/ui/ShopWindow.h"

namespace game {

void BuySkin::SetRarity(SkinsConfig::TypeRaritySkin typeRarity) {
    _curTypeRarity = typeRarity;
    _price = _skinsService ? _skinsService->GetPriceRarity(typeRarity) : 0;
    if (_priceText) _priceText->SetText(std::to_string(_price));
    const bool forSale = _skinsService && _skinsService->GetAllSkinForBuy(typeRarity).has_value();
    if (_buyBtn) _buyBtn->GetGameObject()->SetActive(forSale);
}

void BuySkin::_on_click() {
    if (!_skinsService || !_moneyService) return;
    // The pending skin is paid first, so the new pick is never the skin just paid for.
    BuyPending();
    SkinsService::SkinRow skin = _skinsService->GetRandomSkinForBuy(_curTypeRarity);
    if (!skin) return;
    // An early check against the shown price, before any reveal plays; Purchase still makes the
    // deciding spend.
    if (_moneyService->SoftMoney() < _price) {
        eng::Log::Error("no money");
        return;
    }
    StartCoroutine(Buying(skin->IdSkin));
}

eng::Routine BuySkin::Buying(std::string idSkin) {
    waitIdSkin = idSkin;
    if (ShopWindow* shop = shopWindow.Get()) co_await shop->OpenAnimSkinRandom(idSkin);
    // If BuyPending paid during the reveal, the skin is open by now and this call does nothing.
    Purchase(_skinsService, _moneyService, _saveManager, idSkin);
    // A later buy may have taken the slot meanwhile.
    if (waitIdSkin == idSkin) waitIdSkin.clear();
}

void BuySkin::OnCloseShopOnAnim() { BuyPending(); }

void BuySkin::OnDisable() {
    BuyPending();
    waitIdSkin.clear();
}

void BuySkin::BuyPending() {
    // The slot stays filled here; the callers or the coroutine replace or clear it.
    if (!waitIdSkin.empty()) Purchase(_skinsService, _moneyService, _saveManager, waitIdSkin);
}

void BuySkin::Purchase(SkinsService* skins, MoneyService* money, SaveManager* saves,
                       const std::string& idSkin) {
    if (!skins || !money || skins->IsSkinOpen(idSkin)) return;
    // Spending comes before opening, so a refused payment leaves the skin locked and nothing is
    // saved.
    if (!money->TrySpendSoftMoney(skins->GetPrice(idSkin))) return;
    skins->TryOpenSkin(idSkin);
    skins->SetSkin(idSkin);
    if (saves) saves->Save();
}

ENG_REFLECT(BuySkin, baseBtnClickHelper) {
    ENG_FIELD(_priceText);
    ENG_FIELD(_buyBtn);
    ENG_FIELD(shopWindow);
    ENG_INJECT(_skinsService);
    ENG_INJECT(_moneyService);
    ENG_INJECT(_saveManager);
    ENG_METHOD(OnCloseShopOnAnim);
}

} // namespace game
