#pragma once
// PopupSaveData: the saved entry of one managed popup.

#include "game/framework/BaseSaveData.h"

namespace game {

class PopupSaveData : public BaseSaveData<PopupSaveData> {
public:
    // The popup may be chosen by the between-floors sequence.
    bool canShow = false;
    // Floors still to wait; eligible at 0 or less.
    int howMuchCompliteLevel = 0;

    template <class V>
    void Members(V& v) {
        v.Field("canShow", canShow);
        v.Field("howMuchCompliteLevel", howMuchCompliteLevel);
    }
};

} // namespace game
