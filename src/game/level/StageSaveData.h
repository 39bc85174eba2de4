#pragma once
// StageSaveData: the level in progress and the stage ids already used, per
// stage kind (local save group). Written by the level controller and by
// MetaGameManager when it composes a level.

#include <string>
#include <vector>

#include "game/framework/BaseSaveData.h"
#include "game/framework/OrderedMap.h"
#include "game/level/StageType.h"

namespace game {

using StageIdMap = OrderedMap<StageType, std::vector<std::string>>;

class StageSaveData : public BaseSaveData<StageSaveData> {
public:
    // Ids already used, per kind, across all containers; the random draw avoids them.
    StageIdMap StageComplite;
    // The level in progress: ids of its rooms not yet completed, per kind, in room order.
    StageIdMap CurrStage;
    // Room starts reported to analytics.
    int LevelsCount = 0;
    // Analytics number of the current room.
    int CurLevelNum = 1;
    // Game time in seconds when the current room started.
    float StartLevelTime = 0.0f;
    int LevelGame = 0;
    bool IsFirstLevelFinish = false;
    // Index of the last completed room of the current level; -1 none.
    int completedRoomNum = -1;
    // The current level was drawn at random.
    bool IsRandomLevels = false;
    // Analytics name of the room in progress; empty when none.
    std::string LastLevel;

    // The stored copy of the level as composed. Nothing reads it back; once a level is composed it
    // follows CurrStage, so it is stored with CurrStage's content.
    const StageIdMap& StagesToReload() const { return _reloadIsCurrStage ? CurrStage : _stagesToReload; }
    // Makes StagesToReload follow CurrStage (done whenever a level is composed).
    void SetStagesToReloadToCurrStage() { _reloadIsCurrStage = true; }

    template <class V>
    void Members(V& v) {
        v.Field("StageComplite", StageComplite);
        v.Field("CurrStage", CurrStage);
        if (_reloadIsCurrStage)
            v.Field("StagesToReload", CurrStage);
        else
            v.Field("StagesToReload", _stagesToReload);
        v.Field("LevelsCount", LevelsCount);
        v.Field("CurLevelNum", CurLevelNum);
        v.Field("StartLevelTime", StartLevelTime);
        v.Field("LevelGame", LevelGame);
        v.Field("IsFirstLevelFinish", IsFirstLevelFinish);
        v.Field("completedRoomNum", completedRoomNum);
        v.Field("IsRandomLevels", IsRandomLevels);
        v.Field("LastLevel", LastLevel);
    }

private:
    StageIdMap _stagesToReload;
    bool _reloadIsCurrStage = false;
};

} // namespace game
