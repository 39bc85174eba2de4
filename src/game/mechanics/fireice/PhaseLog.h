#pragma once
// The log lines of the phase changes of heat-and-frost props.

namespace game::PhaseLog {

inline constexpr const char* SolidToLiquid = "Превращаем лед в жидкость";
inline constexpr const char* KeepFreezing = "Продолжаем заморозку льда";
inline constexpr const char* LiquidToGas = "Превращаем жидкость в пар";
inline constexpr const char* LiquidToSolid = "Превращаем жидкость в лед";
inline constexpr const char* HeatGas = "Повышаем температуру водяного пара";
inline constexpr const char* GasToLiquid = "Превращаем водяной пар в жидкость";

} // namespace game::PhaseLog
