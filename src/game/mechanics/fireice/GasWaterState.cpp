/*
 * Resolves impulses for a prop in its gas phase, where heat changes nothing about the phase and
 * frost turns it liquid.
 */
#include "game/mechanics/fireice/GasWaterState.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/mechanics/fireice/LiquidWaterState.h"
#include "game/mechanics/fireice/PhaseLog.h"
#include "game/mechanics/fireice/StateBase.h"

namespace game {

void GasWaterState::Heat(StateBase& water) {
    eng::Log::Info(PhaseLog::HeatGas);
    water.OnlyFire();
}

void GasWaterState::Frost(StateBase& water) {
    eng::Log::Info(PhaseLog::GasToLiquid);
    water.SetState(std::make_shared<LiquidWaterState>());
    // Sent after SetState, so the liquid phase resolves it; heat wins when both are on.
    water.isFire ? water.Heat() : water.Frost();
}

void GasWaterState::Stop(StateBase& water) { water.isFire ? water.Heat() : water.Stopped(); }

} // namespace game
