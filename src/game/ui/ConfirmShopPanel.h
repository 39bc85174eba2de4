#pragma once
// ConfirmShopPanel: a confirmation panel that buys one chosen locked skin
// at its rarity's price.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
class Text;
} // namespace eng

namespace game {

class MoneyService;
class SaveManager;
class SkinsService;

class ConfirmShopPanel : public eng::Component {
    ENG_TYPE(ConfirmShopPanel)
public:
    // Designer data
    eng::Ref<eng::Text> _priceText;
    eng::Ref<eng::Button> _buyBtn;

    // Shows the panel for a skin; its buy button buys it when the balance covers the price.
    void Open(const std::string& idSkin);

private:
    SkinsService* _skinsService = nullptr;
    MoneyService* _moneyService = nullptr;
    SaveManager* _saveManager = nullptr;
};

} // namespace game
