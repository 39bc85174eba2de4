/*
 * Registers the catalogue's fields for the asset data and answers lookups by scanning the rows in
 * designer order. GetSkin is the base of the rest: IsExist wraps it, and Validate uses that to
 * check the default and gift ids against the rows.
 */
#include "game/meta/SkinsConfig.h"

#include <set>

namespace game {

ENG_REFLECT(SkinsConfig, eng::ConfigAsset) {
    ENG_FIELD(HandSkins);
    ENG_FIELD(SkinGiftsList);
    ENG_FIELD(SkinGiftsGranted);
    ENG_FIELD(DefaultSkinId);
}

ENG_REFLECT_NESTED(SkinsConfig, BaseSkinData, eng::Record) {
    ENG_FIELD(IdSkin);
    ENG_FIELD(RaritySkin);
    ENG_FIELD(Level);
    ENG_FIELD(PreviewImage);
}

// Adds no fields of its own; a row's data comes from the registered base.
ENG_REFLECT_NESTED(SkinsConfig, HandSkinData, SkinsConfig::BaseSkinData) {}

ENG_REFLECT_NESTED(SkinsConfig, Skins, eng::Record) { ENG_FIELD(SkinDatas); }

// The pointer leads into SkinDatas, so it holds only while that list is unchanged. With duplicate
// ids the later rows are never found.
const SkinsConfig::HandSkinData* SkinsConfig::GetSkin(const std::string& idSkin) const {
    for (const HandSkinData& row : HandSkins.SkinDatas)
        if (row.IdSkin == idSkin) return &row;
    return nullptr;
}

std::vector<std::string> SkinsConfig::Validate() const {
    std::vector<std::string> problems;
    const std::string name = "Skin catalogue '" + GetName() + "': ";
    std::set<std::string> seen;
    // Rows without an id skip the duplicate test, so two of them give two missing-id messages. An
    // id used three times is reported twice, once per extra row.
    for (const HandSkinData& row : HandSkins.SkinDatas) {
        if (row.IdSkin.empty())
            problems.push_back(name + "a skin has no IdSkin; give every skin an id");
        else if (!seen.insert(row.IdSkin).second)
            problems.push_back(name + "skin '" + row.IdSkin + "' is listed twice; keep one row per id");
    }
    if (!IsExist(DefaultSkinId))
        problems.push_back(name + "DefaultSkinId '" + DefaultSkinId +
                           "' is not in the catalogue; set an existing skin");
    for (const auto* list : {&SkinGiftsList, &SkinGiftsGranted})
        for (const std::string& id : *list)
            if (!IsExist(id))
                problems.push_back(name + "gift skin '" + id +
                                   "' is not in the catalogue; add it or fix the id");
    return problems;
}

} // namespace game
