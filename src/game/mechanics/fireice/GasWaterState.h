#pragma once
// GasWaterState: the gas phase of a heat-and-frost prop (see StateBase).

#include "game/mechanics/fireice/IWaterState.h"

namespace game {

class GasWaterState : public IWaterState {
public:
    void Heat(StateBase& water) override;
    void Frost(StateBase& water) override;
    void Stop(StateBase& water) override;
};

} // namespace game
