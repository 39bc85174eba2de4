/*
 * Resolves impulses for the liquid phase by reading the opposite flag: both flags on end in
 * FireAndFrost, otherwise the phase changes and the same impulse is sent again for the new phase
 * to answer.
 */
#include "game/mechanics/fireice/LiquidWaterState.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/mechanics/fireice/GasWaterState.h"
#include "game/mechanics/fireice/PhaseLog.h"
#include "game/mechanics/fireice/SolidWaterState.h"
#include "game/mechanics/fireice/StateBase.h"

namespace game {

void LiquidWaterState::Heat(StateBase& water) {
    if (water.isFrost) return water.FireAndFrost();
    eng::Log::Info(PhaseLog::LiquidToGas);
    water.SetState(std::make_shared<GasWaterState>());
    water.Heat();
}

void LiquidWaterState::Frost(StateBase& water) {
    if (water.isFire) return water.FireAndFrost();
    eng::Log::Info(PhaseLog::LiquidToSolid);
    // Must precede the repeated Frost, which would otherwise land here again and recurse. The
    // caller's shared pointer keeps this object alive after the swap.
    water.SetState(std::make_shared<SolidWaterState>());
    water.Frost();
}

void LiquidWaterState::Stop(StateBase& water) { water.isFire ? water.Heat() : water.Stopped(); }

} // namespace game
