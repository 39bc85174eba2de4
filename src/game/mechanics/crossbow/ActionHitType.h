#pragma once
// ActionHitType: the hit mode a crossbow bolt carries. No behaviour depends
// on it yet; it is kept with the bolt's designer data.

#include <cstdint>

namespace game {

enum class ActionHitType : int32_t { ActionOnHandReturn = 0, ActionOnHit = 1 };

} // namespace game
