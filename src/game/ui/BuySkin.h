#pragma once
// BuySkin: the shop's buy button. It buys a random skin for sale of the
// shown tab's rarity (floor gifts excluded) at the rarity's price once the
// shop's reveal ends; the skin is paid then, or at once when the shop closes
// during the reveal or the next buy starts. Each skin is paid once.

#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/meta/SkinsConfig.h"
#include "game/ui/baseBtnClickHelper.h"

namespace eng {
class Text;
}

namespace game {

class MoneyService;
class SaveManager;
class ShopWindow;
class SkinsService;

class BuySkin : public baseBtnClickHelper {
    ENG_TYPE(BuySkin)
public:
    // Designer data
    eng::Ref<eng::Text> _priceText;
    eng::Ref<eng::Button> _buyBtn;
    eng::Ref<ShopWindow> shopWindow;

    // Lifecycle: a reveal still running when the button goes is paid at once.
    void OnDisable() override;

    // The rarity of the shown tab: its price, and the button only while it has a skin for sale.
    void SetRarity(SkinsConfig::TypeRaritySkin typeRarity);
    // The shop closes during a reveal: its skin is paid at once.
    void OnCloseShopOnAnim();
    // The skin whose reveal is running ("" for none).
    const std::string& WaitingSkin() const { return waitIdSkin; }
    int PriceShown() const { return _price; }

    // Pays a skin's price and gives it to the player, who wears it; nothing for an owned skin.
    static void Purchase(SkinsService* skins, MoneyService* money, SaveManager* saves,
                         const std::string& idSkin);

protected:
    void _on_click() override;

private:
    eng::Routine Buying(std::string idSkin);
    void BuyPending();

    SkinsService* _skinsService = nullptr;
    MoneyService* _moneyService = nullptr;
    SaveManager* _saveManager = nullptr;
    SkinsConfig::TypeRaritySkin _curTypeRarity = SkinsConfig::TypeRaritySkin::Common;
    int _price = 0;
    std::string waitIdSkin;
};

} // namespace game
