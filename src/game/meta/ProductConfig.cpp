/*
 * Holds the skin prices by rarity, looks them up and checks them. GetPrice and Validate both take
 * the first entry of a rarity, so the price checked is the price used.
 */
#include "game/meta/ProductConfig.h"

#include <limits>

#include "engine/core/Log.h"

namespace game {

ENG_REFLECT(ProductConfig, eng::ConfigAsset) {
    ENG_FIELD(CountRewardSkin);
    ENG_FIELD(CooldownRewardSkins);
    ENG_FIELD(CountRewardForSkin);
    ENG_FIELD(SkinPrices);
}

ENG_REFLECT_NESTED(ProductConfig, PriceSkinType, eng::Record) {
    ENG_FIELD(TypeRaritySkin);
    ENG_FIELD(Price);
}

ENG_REFLECT_NESTED(ProductConfig, PriceSkin, eng::Record) { ENG_FIELD(SoftPrizes); }

int ProductConfig::GetPrice(SkinsConfig::TypeRaritySkin typeRaritySkin) const {
    for (const PriceSkinType& entry : SkinPrices.SoftPrizes)
        if (entry.TypeRaritySkin == typeRaritySkin) return entry.Price;
    eng::Log::Error("Soft Prize for TypeRaritySkin isn't set");
    // The lowest integer marks a missing price. Being negative, it is refused by
    // MoneyService::TrySpendSoftMoney, whereas 0 would make the skin free.
    return std::numeric_limits<int>::min();
}

std::vector<std::string> ProductConfig::Validate() const {
    std::vector<std::string> problems;
    using R = SkinsConfig::TypeRaritySkin;
    // Goes through the rarities, not the entries, so that a rarity with no entry is noticed too.
    for (auto [rarity, label] :
         {std::pair{R::Common, "Common"}, {R::Rare, "Rare"}, {R::Legendary, "Legendary"}}) {
        const PriceSkinType* found = nullptr;
        // Later duplicates are passed over: with Common listed at 50 and again at -1, 50 is
        // checked and nothing is reported.
        for (const auto& e : SkinPrices.SoftPrizes)
            if (e.TypeRaritySkin == rarity && !found) found = &e;
        if (!found)
            problems.push_back("Price list '" + GetName() + "': no price for rarity " + label +
                               "; add a SoftPrizes entry (its skins cannot be bought)");
        else if (found->Price < 0)
            problems.push_back("Price list '" + GetName() + "': the price of rarity " + label +
                               " is negative; set 0 or more");
    }
    return problems;
}

} // namespace game
