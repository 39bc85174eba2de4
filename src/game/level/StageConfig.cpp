/*
 * Registers the stage pools and their count for reflection, and finds a stage by id with a linear
 * scan that skips empty references.
 */
#include "game/level/StageConfig.h"

namespace game {

ENG_REFLECT(StageConfig, eng::Record) {
    ENG_FIELD(CommonStageInfos);
    ENG_FIELD(FinalStageInfos);
    ENG_FIELD(CountCommonStageInLevel);
}

StageInfo* StageConfig::Find(const std::vector<eng::Ref<StageInfo>>& pool, const std::string& id) {
    for (const auto& info : pool)
        if (info && info->IdLevel == id) return info.Get();
    return nullptr;
}

} // namespace game
