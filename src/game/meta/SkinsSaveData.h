#pragma once
// SkinsSaveData: owned hand skins, the chosen skin and the gift skin on trial
// (main save group).

#include <optional>
#include <string>
#include <vector>

#include "game/framework/BaseSaveData.h"

namespace game {

class SkinsSaveData : public BaseSaveData<SkinsSaveData> {
public:
    // The gift skin being tried on; none or empty when there is no trial.
    std::optional<std::string> PlayerTempGiftSkin;

    // The skin on the hands: the trial skin when there is one, else the chosen skin.
    const std::string& PlayerSkins() const;
    // Chooses the skin to wear (the trial, if any, still shows until it ends).
    void SetPlayerSkins(std::string idSkin) { _playerSkin = std::move(idSkin); }
    const std::string& PlayerSkin() const { return _playerSkin; }
    bool HasTempGiftSkin() const { return PlayerTempGiftSkin && !PlayerTempGiftSkin->empty(); }

    // Owned skins, without duplicates, in the order they were granted.
    const std::vector<std::string>& OpenSkins() const { return _openSkins; }
    // Owned, or the skin on trial.
    bool IsOpenSkin(const std::string& idSkin) const;
    // Adds an owned skin unless it is owned already.
    void OpenSkin(const std::string& idSkin);
    // Replaces the owned list.
    void OpenAllSkin(std::vector<std::string> idSkins) { _openSkins = std::move(idSkins); }

    template <class V>
    void Members(V& v) {
        v.Field("_playerSkin", _playerSkin);
        v.Field("PlayerTempGiftSkin", PlayerTempGiftSkin);
        v.Field("_openSkins", _openSkins);
    }

private:
    std::string _playerSkin;
    std::vector<std::string> _openSkins;
};

} // namespace game
