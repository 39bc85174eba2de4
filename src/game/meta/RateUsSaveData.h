#pragma once
// RateUsSaveData: whether the player has rated the game (local save group).

#include "game/framework/BaseSaveData.h"

namespace game {

class RateUsSaveData : public BaseSaveData<RateUsSaveData> {
public:
    bool IsRateUsAccept = false;

    template <class V>
    void Members(V& v) {
        v.Field("IsRateUsAccept", IsRateUsAccept);
    }
};

} // namespace game
