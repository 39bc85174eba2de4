#pragma once
// MoneySaveData: the player's coin balance (main save group).

#include "game/framework/BaseSaveData.h"

namespace game {

class MoneySaveData : public BaseSaveData<MoneySaveData> {
public:
    // The balance; a negative value is ignored.
    int SoftMoney() const { return _softMoney; }
    void SetSoftMoney(int value) {
        if (value >= 0) _softMoney = value;
    }
    // Stored with the rest; the game never changes it.
    int HardMoney() const { return _hardMoney; }
    void SetHardMoney(int value) {
        if (value >= 0) _hardMoney = value;
    }

    template <class V>
    void Members(V& v) {
        v.Field("_softMoney", _softMoney);
        v.Field("_hardMoney", _hardMoney);
    }

private:
    int _softMoney = 200;
    int _hardMoney = 0;
};

} // namespace game
