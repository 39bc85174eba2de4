#include "game/level/StageConfig.h"

namespace game {

StageInfo* StageConfig::Find(const std::vector<eng::Ref<StageInfo>>& pool, const std::string& id) {
    for (const auto& info : pool)
        if (info && info->IdLevel == id) return info.Get();
    return nullptr;
}

} // namespace game
