#pragma once
// PopupManagerSaveData: one saved entry per popup id (local save group).
// Entries keep their address while others are added, so windows may hold theirs.

#include <string>

#include "game/framework/BaseSaveData.h"
#include "game/framework/OrderedMap.h"
#include "game/meta/PopupSaveData.h"

namespace game {

class SaveManager;

class PopupManagerSaveData : public BaseSaveData<PopupManagerSaveData> {
public:
    OrderedMap<std::string, PopupSaveData> PopupData;

    // The saved entry of a popup in the registry, or nullptr: an entry exists only once its window
    // registered, and a missing one counts as may-not-show (none is made here).
    static PopupSaveData* Entry(const SaveManager* saves, const std::string& idName);

    template <class V>
    void Members(V& v) {
        v.Field("PopupData", PopupData);
    }
};

} // namespace game
