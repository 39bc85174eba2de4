#pragma once
// ProductConfig: the skin prices of a level container (configuration asset).

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/meta/SkinsConfig.h"

namespace game {

class ProductConfig : public eng::Object {
public:
    struct PriceSkinType {
        SkinsConfig::TypeRaritySkin TypeRaritySkin = SkinsConfig::TypeRaritySkin::Common;
        int Price = 0;
    };
    struct PriceSkin {
        std::vector<PriceSkinType> SoftPrizes;
    };

    // Not read by the game.
    int CountRewardSkin = 0;
    float CooldownRewardSkins = 0.0f;
    int CountRewardForSkin = 0;
    PriceSkin SkinPrices;

    // The coin price of a rarity; with no entry for it, an error and the lowest integer.
    int GetPrice(SkinsConfig::TypeRaritySkin typeRaritySkin) const;
    // Designer data problems, one message each naming the price list and the fix; empty when sound.
    std::vector<std::string> Validate() const;
};

} // namespace game
