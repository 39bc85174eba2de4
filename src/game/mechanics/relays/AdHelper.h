#pragma once
// AdHelper: where a room once showed an interstitial ad. The game shows none,
// so asking for one goes straight on to what follows it.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class AdHelper : public eng::Component {
    ENG_TYPE(AdHelper)
public:
    // Designer data
    eng::EventList<> OnEndShowInterstitial;

    // Operations
    // Raises OnEndShowInterstitial at once.
    void TryShowInterstitial() { OnEndShowInterstitial.Invoke(); }
};

} // namespace game
