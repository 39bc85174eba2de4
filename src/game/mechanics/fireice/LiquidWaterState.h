#pragma once
// LiquidWaterState: the liquid phase of a heat-and-frost prop (see StateBase).

#include "game/mechanics/fireice/IWaterState.h"

namespace game {

class LiquidWaterState : public IWaterState {
public:
    void Heat(StateBase& water) override;
    void Frost(StateBase& water) override;
    void Stop(StateBase& water) override;
};

} // namespace game
