#pragma once
// Phase of an event-bus subscription: Pre callbacks run first, then Normal,
// then Post. Every subscription in the game uses Normal.

#include <cstdint>

namespace game {

enum class SubscribeTypeEnum : int32_t { Pre = -1, Normal = 0, Post = 1 };

} // namespace game
