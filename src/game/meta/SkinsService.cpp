/*
 * Joins the skin catalogue and prices of the current level container with the player's saved
 * skins. Initialize picks up both configurations and repairs the save; until it has found a
 * catalogue, row lookups give nullptr and lists are empty. Changes go to the shared save group,
 * are announced through OnNewSkinOpen or OnSkinChange, and are then saved. The list queries all
 * filter the catalogue through Rows, and the random picks draw from such lists.
 */
#include "game/meta/SkinsService.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"

namespace game {

// ---- lifecycle ----

SkinsService::SkinsService(eng::Container& container)
    : _metaGameManager(container.Resolve<MetaGameManager>())
    , _saveManager(container.Resolve<SaveManager>()) {}

void SkinsService::Initialize() {
    SaveData();
    if (MetaLevelsSettings* container = _metaGameManager->CurrentLevelsconfig()) {
        _skinsConfig = container->SkinsConfig;
        _productConfig = container->ProductConfig;
        if (!_skinsConfig)
            eng::Log::Error("Level container '" + container->GetName() +
                            "' has no SkinsConfig; set its skin catalogue");
        if (!_productConfig)
            eng::Log::Error("Level container '" + container->GetName() +
                            "' has no ProductConfig; set its skin prices");
    } else {
        eng::Log::Error("SkinsService: there is no current level container, so no skin catalogue");
    }
    if (_skinsConfig)
        for (const std::string& problem : _skinsConfig->Validate())
            eng::Log::Warning(problem);
    if (_productConfig)
        for (const std::string& problem : _productConfig->Validate())
            eng::Log::Warning(problem);
    if (!_skinsConfig) return;

    SkinsSaveData& save = SaveData();
    const std::string& defaultSkin = _skinsConfig->DefaultSkinId;
    const std::string& active = save.PlayerSkins();
    // The saved choice survives only if the catalogue still has that skin and the default skin is
    // open; a new game fails this and gets the default.
    bool keep = !active.empty() && _skinsConfig->IsExist(active) && save.IsOpenSkin(defaultSkin);
    if (!keep) {
        // Chosen before it is opened: without a trial, TryOpenSkin then compares the default with
        // itself, finds no higher level and raises OnNewSkinOpen but not OnSkinChange.
        save.SetPlayerSkins(defaultSkin);
        TryOpenSkin(defaultSkin);
        // Needed even after TryOpenSkin, which returns without saving when the default is owned
        // already.
        _saveManager->Save();
    }
    bool granted = false;
    for (const std::string& id : _skinsConfig->SkinGiftsGranted) {
        const auto& open = save.OpenSkins();
        // Searches the owned list itself, because IsOpenSkin also accepts a trial skin and would
        // leave that one ungranted. These grants raise no events and do not change the chosen
        // skin.
        if (std::find(open.begin(), open.end(), id) != open.end()) continue;
        save.OpenSkin(id);
        granted = true;
    }
    if (granted) _saveManager->Save();
}

// Needs a save manager, as the result is dereferenced. The group is fetched once and then shared
// by all calls.
SkinsSaveData& SkinsService::SaveData() {
    if (!_skinsSaveData) _skinsSaveData = _saveManager->GetSaveData<SkinsSaveData>();
    return *_skinsSaveData;
}

// ---- ownership and selection ----

void SkinsService::TryOpenSkin(const std::string& idSkin) {
    SkinsSaveData& save = SaveData();
    const auto& open = save.OpenSkins();
    // A skin that is only on trial passes this test and can become owned.
    if (std::find(open.begin(), open.end(), idSkin) != open.end()) return;
    SkinRow skin = GetSkinData(idSkin);
    if (!skin) {
        eng::Log::Error("Skin isn't exist!!!");
        return;
    }
    SkinRow active = GetSkinData(save.PlayerSkins());
    // A trial skin this catalogue lacks has no level: compare with the chosen skin instead.
    if (!active) active = GetSkinData(save.PlayerSkin());
    // Must come before SetSkin, which refuses a skin that is not open.
    save.OpenSkin(idSkin);
    OnNewSkinOpen.Raise(idSkin);
    // Only a higher level is put on: with level 2 active, a new level 3 skin is chosen, while
    // another level 2 skin is just added.
    if (!active || skin->Level > active->Level) SetSkin(idSkin);
    // SetSkin saves as well, but it is skipped when the new skin is not an upgrade.
    _saveManager->Save();
}

void SkinsService::SetSkin(const std::string& idSkin) {
    SkinsSaveData& save = SaveData();
    if (!save.IsOpenSkin(idSkin)) {
        eng::Log::Error("Skin " + idSkin + " isn't open!!!");
        return;
    }
    save.SetPlayerSkins(idSkin);
    OnSkinChange.Raise(idSkin);
    _saveManager->Save();
}

// Checks neither ownership nor the catalogue. The event goes out before the trial is stored, so
// listeners must use the id they are given; GetIdActiveSkin still returns the former skin at that
// moment.
void SkinsService::SetSkinTemp(const std::string& idSkin) {
    OnSkinChange.Raise(idSkin);
    SaveData().PlayerTempGiftSkin = idSkin;
    _saveManager->Save();
}

void SkinsService::ClearTempSkin() {
    SkinsSaveData& save = SaveData();
    // Copied, because the next line overwrites the original. The emptied value counts as no trial,
    // so PlayerSkins below returns the chosen skin.
    std::string trial = save.PlayerTempGiftSkin.value_or("");
    save.PlayerTempGiftSkin = "";
    const auto& open = save.OpenSkins();
    if (!trial.empty() && std::find(open.begin(), open.end(), trial) == open.end())
        OnSkinChange.Raise(save.PlayerSkins());
    _saveManager->Save();
}

void SkinsService::AllOpenSkin() {
    std::vector<std::string> all;
    for (SkinRow row : HandSkins())
        all.push_back(row->IdSkin);
    // Handed over as a copy, since the list is read again for the event.
    SaveData().OpenAllSkin(all);
    if (!all.empty()) OnSkinChange.Raise(all.front());
    _saveManager->Save();
}

// ---- queries ----

std::string SkinsService::GetIdActiveSkin() { return SaveData().PlayerSkins(); }

bool SkinsService::IsSkinOpen(const std::string& idSkin) { return SaveData().IsOpenSkin(idSkin); }

bool SkinsService::IsSkinActive(const std::string& skinId) {
    // Fetches the group itself instead of calling SaveData, so that a missing save manager or
    // group gives false.
    if (!_skinsSaveData && _saveManager) _skinsSaveData = _saveManager->GetSaveData<SkinsSaveData>();
    if (!_skinsSaveData) return false;
    const std::string& active = _skinsSaveData->PlayerSkins();
    return !active.empty() && active == skinId;
}

bool SkinsService::ExistsSkin(const std::string& idSkin) const {
    return _skinsConfig && _skinsConfig->IsExist(idSkin);
}

SkinsService::SkinRow SkinsService::GetSkinData(const std::string& idSkin) const {
    return _skinsConfig ? _skinsConfig->GetSkin(idSkin) : nullptr;
}

SkinsService::SkinRow SkinsService::GetTempSkinData() {
    SkinsSaveData& save = SaveData();
    return save.HasTempGiftSkin() ? GetSkinData(*save.PlayerTempGiftSkin) : nullptr;
}

// Returns pointers into the catalogue in designer order; they hold only while its rows are
// unchanged. Without a catalogue `keep` is never called, so filters may rely on _skinsConfig.
template <class Keep>
std::vector<SkinsService::SkinRow> SkinsService::Rows(Keep keep) const {
    std::vector<SkinRow> rows;
    if (!_skinsConfig) return rows;
    for (const auto& row : _skinsConfig->HandSkins.SkinDatas)
        if (keep(row)) rows.push_back(&row);
    return rows;
}

// Has no null check of its own: call it only with a catalogue loaded, as the filters passed to
// Rows do.
bool SkinsService::IsGift(const std::string& idSkin) const {
    const auto& gifts = _skinsConfig->SkinGiftsList;
    return std::find(gifts.begin(), gifts.end(), idSkin) != gifts.end();
}

std::vector<SkinsService::SkinRow> SkinsService::HandSkins() const {
    return Rows([](const auto&) { return true; });
}

// An unknown skin gives -1, while missing prices give the lowest integer, so callers must not
// treat a negative result as a cost.
int SkinsService::GetPrice(const std::string& idSkin) const {
    SkinRow row = GetSkinData(idSkin);
    return row ? GetPriceRarity(row->RaritySkin) : -1;
}

int SkinsService::GetPriceRarity(Rarity type) const {
    if (!_productConfig) {
        eng::Log::Error("Soft Prize for TypeRaritySkin isn't set");
        return std::numeric_limits<int>::min();
    }
    return _productConfig->GetPrice(type);
}

std::vector<SkinsService::SkinRow> SkinsService::GetSkins(Rarity type) const {
    return Rows([&](const auto& row) { return row.RaritySkin == type; });
}

// Gifts are included here, unlike in GetAllSkinForBuy for a rarity. A skin on trial counts as open
// and is left out of both.
std::vector<SkinsService::SkinRow> SkinsService::GetCloseSkins(Rarity type) {
    SkinsSaveData& save = SaveData();
    return Rows([&](const auto& row) { return row.RaritySkin == type && !save.IsOpenSkin(row.IdSkin); });
}

std::optional<std::vector<SkinsService::SkinRow>> SkinsService::GetAllSkinForBuy(Rarity type) {
    SkinsSaveData& save = SaveData();
    auto rows = Rows([&](const auto& row) {
        return row.RaritySkin == type && !save.IsOpenSkin(row.IdSkin) && !IsGift(row.IdSkin);
    });
    // No candidates is reported as no value, so a caller that gets a list can count on at least
    // one row.
    if (rows.empty()) return std::nullopt;
    return rows;
}

std::vector<SkinsService::SkinRow> SkinsService::GetAllSkinForBuy() {
    SkinsSaveData& save = SaveData();
    return Rows([&](const auto& row) { return !save.IsOpenSkin(row.IdSkin); });
}

SkinsService::SkinRow SkinsService::GetSkinAtLevel(int level) const {
    auto rows = Rows([&](const auto& row) { return row.Level == level; });
    return rows.empty() ? nullptr : rows.front();
}

// An empty list gives nullptr, which the random queries pass on; a single candidate is returned
// without using the random generator.
SkinsService::SkinRow SkinsService::PickRandom(const std::vector<SkinRow>& rows) {
    if (rows.empty()) return nullptr;
    if (rows.size() == 1) return rows.front();
    return rows[size_t(eng::Random::Range(0, int(rows.size())))];
}

SkinsService::SkinRow SkinsService::GetRandomSkin(Rarity type) { return PickRandom(GetCloseSkins(type)); }

SkinsService::SkinRow SkinsService::GetRandomSkinForBuy(Rarity type) {
    return PickRandom(GetAllSkinForBuy(type).value_or(std::vector<SkinRow>{}));
}

SkinsService::SkinRow SkinsService::GetRandomSkinForBuy() {
    SkinsSaveData& save = SaveData();
    // Filters for itself, because the GetAllSkinForBuy without a rarity keeps the gifts.
    return PickRandom(
        Rows([&](const auto& row) { return !save.IsOpenSkin(row.IdSkin) && !IsGift(row.IdSkin); }));
}

// `id` counts from 0: with three gifts, 0 to 2 succeed and 3 fails. On failure `skin` is left
// empty, whatever it held before.
bool SkinsService::GetSkinGift(int id, std::string& skin) const {
    skin.clear();
    if (!_skinsConfig || id < 0 || size_t(id) >= _skinsConfig->SkinGiftsList.size()) return false;
    skin = _skinsConfig->SkinGiftsList[size_t(id)];
    return true;
}

std::vector<SkinsService::SkinRow> SkinsService::SortSkin(Rarity type) {
    SkinsSaveData& save = SaveData();
    auto rows = GetSkins(type);
    // Open skins move to the front and both groups keep their designer order: A, B, C, D with B
    // and D open becomes B, D, A, C.
    std::stable_partition(rows.begin(), rows.end(),
                          [&](SkinRow row) { return save.IsOpenSkin(row->IdSkin); });
    return rows;
}

} // namespace game
