/*
 * Finds the saved entry of one popup id, giving null when the registry, the save data or the entry
 * is absent.
 */
#include "game/meta/PopupManagerSaveData.h"

#include "game/framework/SaveManager.h"

namespace game {

PopupSaveData* PopupManagerSaveData::Entry(const SaveManager* saves, const std::string& idName) {
    if (!saves) return nullptr;
    auto popups = saves->GetSaveData<PopupManagerSaveData>();
    return popups ? popups->PopupData.Find(idName) : nullptr;
}

} // namespace game
