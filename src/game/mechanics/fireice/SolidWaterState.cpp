/*
 * Resolves impulses for the solid phase: cold leads straight to OnlyFrost, while heat melts the
 * prop to liquid first and lets that phase decide.
 */
#include "game/mechanics/fireice/SolidWaterState.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/mechanics/fireice/LiquidWaterState.h"
#include "game/mechanics/fireice/PhaseLog.h"
#include "game/mechanics/fireice/StateBase.h"

namespace game {

void SolidWaterState::Heat(StateBase& water) {
    water.SetState(std::make_shared<LiquidWaterState>());
    eng::Log::Info(PhaseLog::SolidToLiquid);
    // With both flags on, the new liquid phase receives Frost, sees isFire and ends in
    // FireAndFrost.
    water.isFrost ? water.Frost() : water.Heat();
}

void SolidWaterState::Frost(StateBase& water) {
    eng::Log::Info(PhaseLog::KeepFreezing);
    water.OnlyFrost();
}

void SolidWaterState::Stop(StateBase& water) { water.Stopped(); }

} // namespace game
