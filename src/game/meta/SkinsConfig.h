#pragma once
// SkinsConfig: the hand-skin catalogue of a level container (configuration
// asset): the skins in designer order, the floor gifts, the skins every
// player owns and the skin of a new game.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Sprite.h"

namespace game {

class SkinsConfig : public eng::ConfigAsset {
    ENG_TYPE(SkinsConfig)
public:
    enum class TypeRaritySkin : int32_t { Common = 0, Rare = 1, Legendary = 2 };

    // One catalogue row.
    struct BaseSkinData : eng::Record {
        ENG_TYPE(BaseSkinData)
    public:
        std::string IdSkin;                                 // unique skin id
        TypeRaritySkin RaritySkin = TypeRaritySkin::Common; // sets the price and the shop tab
        int Level = 0;                                      // merge level
        eng::Ref<eng::Sprite> PreviewImage;                 // shop cells, merge board and gift displays
    };
    struct HandSkinData : BaseSkinData {
        ENG_TYPE(HandSkinData)
    };
    struct Skins : eng::Record {
        ENG_TYPE(Skins)
    public:
        std::vector<HandSkinData> SkinDatas;
    };

    Skins HandSkins;                           // the catalogue, in designer order
    std::vector<std::string> SkinGiftsList;    // floor gifts, one per block of five floors; never sold
    std::vector<std::string> SkinGiftsGranted; // owned by every player
    std::string DefaultSkinId;                 // the skin of a new game

    // The first row with that id, or nullptr.
    const HandSkinData* GetSkin(const std::string& idSkin) const;
    bool IsExist(const std::string& idSkin) const { return GetSkin(idSkin) != nullptr; }
    // Designer data problems, one message each naming the catalogue and the fix; empty when sound.
    std::vector<std::string> Validate() const;
};

} // namespace game
