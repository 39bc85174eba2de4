/*
 * Maps a running room number to a stage of the presets, trims the stage pools to what the presets
 * use, and checks the designer data. Presets refer to stages by id, and both GetStageFromNum and
 * Validate look an id up in the pool of its kind, common or final, so pools and presets have to
 * agree. Validate reports where they don't and changes nothing, while RemoveUnused edits the pools
 * in place. The elevator stage stands outside both pools in a field of its own.
 */
#include "game/level/MetaLevelsSettings.h"

#include <algorithm>

namespace game {

ENG_REFLECT(MetaLevelsSettings, eng::ConfigAsset) {
    ENG_FIELD(Icon);
    ENG_FIELD(IconBack);
    ENG_FIELD(IconShadow);
    ENG_FIELD(Description);
    ENG_FIELD(ElevatorLoading);
    ENG_FIELD(StageConfig);
    ENG_FIELD(BonusLevelConfig);
    ENG_FIELD(Levels);
    ENG_FIELD(SkinsConfig);
    ENG_FIELD(ProductConfig);
    ENG_METHOD(RemoveUnused);
}

ENG_REFLECT_NESTED(MetaLevelsSettings, PresetLevel, eng::Record) {
    ENG_FIELD(stagesCommonId);
    ENG_FIELD(stagesFinalId);
}

StageInfo* MetaLevelsSettings::GetStageFromNum(int num) const {
    // Each preset takes its common rooms, then one final room, then the elevator. With
    // CountCommonStageInLevel at 3 a preset spans 5 rooms, so num 8 gives preset 1 and position 3,
    // its final stage, and num 9 gives position 4, the elevator.
    int perLevel = StageConfig.CountCommonStageInLevel + 2;
    if (num < 0 || perLevel <= 0) return nullptr;
    size_t preset = size_t(num / perLevel);
    int position = num % perLevel;
    if (preset >= Levels.size()) return nullptr;
    const PresetLevel& level = Levels[preset];
    if (position < StageConfig.CountCommonStageInLevel) {
        // A preset may list fewer common stages than the count asks for; the positions it lacks
        // give nullptr.
        if (size_t(position) >= level.stagesCommonId.size()) return nullptr;
        return StageConfig::Find(StageConfig.CommonStageInfos, level.stagesCommonId[size_t(position)]);
    }
    if (position >= StageConfig.CountCommonStageInLevel + 1) return ElevatorLoading.Get();
    return StageConfig::Find(StageConfig.FinalStageInfos, level.stagesFinalId);
}

void MetaLevelsSettings::RemoveUnused() {
    // The id is searched for among both the final and the common ids of the presets, whichever
    // pool the stage sits in. Empty references count as unused, so they are erased too, and with
    // no presets both pools end up empty.
    auto used = [this](const eng::Ref<StageInfo>& info) {
        if (!info) return false;
        for (const PresetLevel& level : Levels) {
            if (level.stagesFinalId == info->IdLevel) return true;
            if (std::find(level.stagesCommonId.begin(), level.stagesCommonId.end(), info->IdLevel) !=
                level.stagesCommonId.end())
                return true;
        }
        return false;
    };
    std::erase_if(StageConfig.CommonStageInfos, [&](const auto& info) { return !used(info); });
    std::erase_if(StageConfig.FinalStageInfos, [&](const auto& info) { return !used(info); });
}

std::vector<std::string> MetaLevelsSettings::Validate() const {
    std::vector<std::string> problems;
    const std::string name = "Level container '" + GetName() + "': ";
    auto pool = [&](const std::vector<eng::Ref<StageInfo>>& stages, const char* field) {
        for (size_t i = 0; i < stages.size(); ++i) {
            // The empty reference is tested first because the chance check dereferences it.
            if (!stages[i])
                problems.push_back(name + field + "[" + std::to_string(i) +
                                   "] is empty; set a stage or remove the entry");
            else if (stages[i]->chance < 0)
                problems.push_back(name + "stage '" + stages[i]->IdLevel + "' has a negative chance (" +
                                   std::to_string(stages[i]->chance) + "); it is never drawn, set 0 to 100");
        }
    };
    pool(StageConfig.CommonStageInfos, "CommonStageInfos");
    pool(StageConfig.FinalStageInfos, "FinalStageInfos");
    if (!ElevatorLoading) problems.push_back(name + "ElevatorLoading is not set; set the elevator stage");
    if (StageConfig.FinalStageInfos.empty())
        problems.push_back(name + "FinalStageInfos is empty; add a final stage");
    // A count equal to the pool size passes, and so does 0 with an empty pool; 4 against a pool of
    // 3 is reported.
    if (StageConfig.CountCommonStageInLevel < 0 ||
        size_t(StageConfig.CountCommonStageInLevel) > StageConfig.CommonStageInfos.size())
        problems.push_back(
            name + "CountCommonStageInLevel is " + std::to_string(StageConfig.CountCommonStageInLevel) +
            " but CommonStageInfos holds " + std::to_string(StageConfig.CommonStageInfos.size()) +
            " stages; set it between 0 and the pool size");
    for (size_t p = 0; p < Levels.size(); ++p) {
        for (const std::string& id : Levels[p].stagesCommonId)
            if (!StageConfig::Find(StageConfig.CommonStageInfos, id))
                problems.push_back(name + "preset level " + std::to_string(p) + " names common stage '" + id +
                                   "', which is not in CommonStageInfos; add it to the pool or fix the id");
        if (!StageConfig::Find(StageConfig.FinalStageInfos, Levels[p].stagesFinalId))
            problems.push_back(name + "preset level " + std::to_string(p) + " names final stage '" +
                               Levels[p].stagesFinalId +
                               "', which is not in FinalStageInfos; add it to the pool or fix the id");
    }
    return problems;
}

} // namespace game
