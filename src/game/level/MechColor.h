#pragma once
// Colour of a hand and of the targets it may use (stored in scene data as its number).

#include <cstdint>

namespace game {

enum class MechColor : int32_t { blue = 0, red = 1 };

} // namespace game
