#pragma once
// BonusLevelSaveData: the bonus offer's countdown (local save group).

#include "game/framework/BaseSaveData.h"

namespace game {

class BonusLevelSaveData : public BaseSaveData<BonusLevelSaveData> {
public:
    // An offer is running or waiting to be used.
    bool IsOfferActive = false;
    // Stored with the object; not read by the game.
    bool canShow = true;

    // Seconds left on the offer's countdown; a negative value is ignored.
    float Time() const { return _time; }
    void SetTime(float seconds) {
        if (seconds >= 0.0f) _time = seconds;
    }

    template <class V>
    void Members(V& v) {
        v.Field("_time", _time);
        v.Field("IsOfferActive", IsOfferActive);
        v.Field("canShow", canShow);
    }

private:
    float _time = 0.0f;
};

} // namespace game
