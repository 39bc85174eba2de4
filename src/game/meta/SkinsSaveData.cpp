/*
 * Decides which skin shows and which count as open: a non-empty trial skin overrides the chosen
 * one without joining the owned list.
 */
#include "game/meta/SkinsSaveData.h"

#include <algorithm>

namespace game {

const std::string& SkinsSaveData::PlayerSkins() const {
    return HasTempGiftSkin() ? *PlayerTempGiftSkin : _playerSkin;
}

bool SkinsSaveData::IsOpenSkin(const std::string& idSkin) const {
    return std::find(_openSkins.begin(), _openSkins.end(), idSkin) != _openSkins.end() ||
           (PlayerTempGiftSkin && *PlayerTempGiftSkin == idSkin);
}

// A skin on trial can still be added, since only the owned list is searched.
void SkinsSaveData::OpenSkin(const std::string& idSkin) {
    if (std::find(_openSkins.begin(), _openSkins.end(), idSkin) == _openSkins.end())
        _openSkins.push_back(idSkin);
}

} // namespace game
