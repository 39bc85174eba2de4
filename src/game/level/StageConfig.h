#pragma once
// StageConfig: the stage pools of a level container and the number of
// common stages in a random level.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/level/StageInfo.h"

namespace game {

struct StageConfig : eng::Record {
    ENG_TYPE(StageConfig)
public:
    std::vector<eng::Ref<StageInfo>> CommonStageInfos;
    std::vector<eng::Ref<StageInfo>> FinalStageInfos;
    int CountCommonStageInLevel = 0;

    // The first stage of the pool with that id, or nullptr.
    static StageInfo* Find(const std::vector<eng::Ref<StageInfo>>& pool, const std::string& id);
};

} // namespace game
