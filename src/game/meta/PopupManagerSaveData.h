#pragma once
// PopupManagerSaveData: one saved entry per popup id (local save group).
// Entries keep their address while others are added, so windows may hold theirs.

#include <string>

#include "game/framework/BaseSaveData.h"
#include "game/framework/OrderedMap.h"
#include "game/meta/PopupSaveData.h"

namespace game {

class PopupManagerSaveData : public BaseSaveData<PopupManagerSaveData> {
public:
    OrderedMap<std::string, PopupSaveData> PopupData;

    template <class V>
    void Members(V& v) {
        v.Field("PopupData", PopupData);
    }
};

} // namespace game
