#pragma once
// ProductConfig: the skin prices of a level container (configuration asset).

#include <string>
#include <vector>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "game/meta/SkinsConfig.h"

namespace game {

class ProductConfig : public eng::ConfigAsset {
    ENG_TYPE(ProductConfig)
public:
    struct PriceSkinType : eng::Record {
        ENG_TYPE(PriceSkinType)
    public:
        PriceSkinType() = default;
        PriceSkinType(SkinsConfig::TypeRaritySkin rarity, int price)
            : TypeRaritySkin(rarity)
            , Price(price) {}

        SkinsConfig::TypeRaritySkin TypeRaritySkin = SkinsConfig::TypeRaritySkin::Common;
        int Price = 0;
    };
    struct PriceSkin : eng::Record {
        ENG_TYPE(PriceSkin)
    public:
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
