/*
 * Looks up container progress by a linear search over the saved list, where a missing entry reads
 * as no levels completed.
 */
#include "game/level/MetaSaveData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

MetaSaveData::MetaLevelSave* MetaSaveData::FindContainer(const std::string& containerName) {
    auto it = std::find_if(LevelContainers.begin(), LevelContainers.end(),
                           [&](const MetaLevelSave& s) { return s.Name == containerName; });
    // Points into the vector, so adding or removing entries can invalidate it.
    return it == LevelContainers.end() ? nullptr : &*it;
}

int MetaSaveData::GetCompletedLevelNum(const std::string& containerName) const {
    auto* entry = const_cast<MetaSaveData*>(this)->FindContainer(containerName);
    if (!entry) {
        eng::Log::Warning("Cant find save to container " + containerName);
        return 0;
    }
    return entry->NumLevel;
}

} // namespace game
