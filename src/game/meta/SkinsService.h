#pragma once
// SkinsService: the hand skins. It holds the skin catalogue and prices of
// the level container current when it initialised, the skins the player
// owns, the skin the player wears and a gift skin worn on trial for a few
// rooms (the active skin is the trial skin while there is one). The hands
// follow OnSkinChange.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/event/Event.h"
#include "game/meta/ProductConfig.h"
#include "game/meta/SkinsConfig.h"
#include "game/meta/SkinsSaveData.h"

namespace game {

class MetaGameManager;
class SaveManager;

class SkinsService {
public:
    using Rarity = SkinsConfig::TypeRaritySkin;
    using SkinRow = const SkinsConfig::HandSkinData*;

    SkinsService() = default;
    SkinsService(MetaGameManager* metaGameManager, SaveManager* saveManager)
        : _metaGameManager(metaGameManager)
        , _saveManager(saveManager) {}
    // Made by the container, which hands it the level progression and the save registry.
    explicit SkinsService(eng::Container& container);

    // Lifecycle (container call, after MetaGameManager's)
    // Takes the current container's catalogue and repairs the selection (wears and owns the default
    // skin when the saved one is unknown or the default is not owned).
    void Initialize();

    // Ownership and selection
    // Grants a skin; a skin of a higher level than the active one is put on at once.
    void TryOpenSkin(const std::string& idSkin);
    // Chooses the skin to wear; it must be open (owned or on trial).
    void SetSkin(const std::string& idSkin);
    // Starts trying on a gift skin (it counts as open during the trial).
    void SetSkinTemp(const std::string& idSkin);
    // Ends the trial; the hands go back to the chosen skin unless the trial skin was granted.
    void ClearTempSkin();
    // Debug: owns every catalogue skin.
    void AllOpenSkin();

    // Queries (none changes anything; rows keep catalogue order)
    std::string GetIdActiveSkin();
    bool IsSkinOpen(const std::string& idSkin);
    bool IsSkinActive(const std::string& skinId);
    bool ExistsSkin(const std::string& idSkin) const;
    SkinRow GetSkinData(const std::string& idSkin) const;
    // The row of the skin on trial; nullptr without a trial.
    SkinRow GetTempSkinData();
    std::vector<SkinRow> HandSkins() const;
    // The price of the skin's rarity; -1 for an id not in the catalogue.
    int GetPrice(const std::string& idSkin) const;
    int GetPriceRarity(Rarity type) const;
    std::vector<SkinRow> GetSkins(Rarity type) const;
    std::vector<SkinRow> GetCloseSkins(Rarity type);
    // Skins of that rarity for sale (not open, not a floor gift); none when there is no such skin.
    std::optional<std::vector<SkinRow>> GetAllSkinForBuy(Rarity type);
    std::vector<SkinRow> GetAllSkinForBuy();
    SkinRow GetSkinAtLevel(int level) const;
    SkinRow GetRandomSkin(Rarity type);
    SkinRow GetRandomSkinForBuy(Rarity type);
    SkinRow GetRandomSkinForBuy();
    // Floor gift number id; false (skin emptied) when there is none.
    bool GetSkinGift(int id, std::string& skin) const;
    // Skins of that rarity, open ones first.
    std::vector<SkinRow> SortSkin(Rarity type);

    // Events, raised synchronously
    eng::Event<const std::string&> OnNewSkinOpen; // a skin became owned
    eng::Event<const std::string&> OnSkinChange;  // the skin shown on the hands changed

private:
    SkinsSaveData& SaveData();
    template <class Keep>
    std::vector<SkinRow> Rows(Keep keep) const;
    bool IsGift(const std::string& idSkin) const;
    static SkinRow PickRandom(const std::vector<SkinRow>& rows);

    MetaGameManager* _metaGameManager = nullptr;
    SaveManager* _saveManager = nullptr;
    eng::Ref<SkinsConfig> _skinsConfig;
    eng::Ref<ProductConfig> _productConfig;
    std::shared_ptr<SkinsSaveData> _skinsSaveData;
};

} // namespace game
