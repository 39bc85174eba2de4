#pragma once
// SolidWaterState: the solid phase of a heat-and-frost prop (see StateBase).

#include "game/mechanics/fireice/IWaterState.h"

namespace game {

class SolidWaterState : public IWaterState {
public:
    void Heat(StateBase& water) override;
    void Frost(StateBase& water) override;
    void Stop(StateBase& water) override;
};

} // namespace game
