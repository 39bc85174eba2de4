#pragma once
// MetaSaveData: the level container played last and how many levels of each
// container the player has completed (local save group).

#include <optional>
#include <string>
#include <vector>

#include "game/framework/BaseSaveData.h"

namespace game {

class MetaSaveData : public BaseSaveData<MetaSaveData> {
public:
    // Progress in one level container.
    struct MetaLevelSave {
        std::string Name; // container asset name
        int NumLevel = 0; // levels of that container completed

        template <class V>
        void Members(V& v) {
            v.Field("Name", Name);
            v.Field("NumLevel", NumLevel);
        }
    };

    // Asset name of the current container; none until the first start.
    std::optional<std::string> LastPlayedConteiner;
    std::vector<MetaLevelSave> LevelContainers;

    bool HasLastPlayedConteiner() const { return LastPlayedConteiner && !LastPlayedConteiner->empty(); }
    // The first entry of that container, or nullptr.
    MetaLevelSave* FindContainer(const std::string& containerName);
    // Levels completed in that container; 0 with a warning when it has no entry.
    int GetCompletedLevelNum(const std::string& containerName) const;

    template <class V>
    void Members(V& v) {
        v.Field("LastPlayedConteiner", LastPlayedConteiner);
        v.Field("LevelContainers", LevelContainers);
    }
};

} // namespace game
