/*
 * Numbers the kinds of stage and pairs each number with its text, so a new kind needs both an
 * enumerator and a row in the values table.
 */
#pragma once
// Kind of a stage (room) of a level.

#include <cstdint>
#include <string_view>
#include <utility>

#include "game/framework/EnumText.h"

namespace game {

// StageSaveData keys its maps by these values.
enum class StageType : int32_t { Common = 0, Final = 1, Loading = 2, Bonus = 3 };

template <>
struct EnumText<StageType> {
    static constexpr std::pair<StageType, std::string_view> values[] = {{StageType::Common, "Common"},
                                                                        {StageType::Final, "Final"},
                                                                        {StageType::Loading, "Loading"},
                                                                        {StageType::Bonus, "Bonus"}};
};

} // namespace game
