/*
 * Composes the rooms of the next level and keeps the progress of each level container, in two save
 * objects shared by the methods. InitNextLevel picks the container, then takes a preset while the
 * completed count points at one, and otherwise draws rooms by chance. Both ways first run
 * ClearStageSaves, then fill CurrStage with the level's ids and StageComplite with the used ones,
 * add the elevator and end in FinishComposition, which saves. SetLevelCompleted raises the count
 * that the next InitNextLevel reads, but composes nothing itself.
 */
#include "game/level/MetaGameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/SaveManager.h"
#include "game/level/WeightedStageDraw.h"

namespace game {

namespace {
// Keeps the used list free of duplicates; ClearStageSaves compares its size with the pool's to
// tell that every stage was used, and a double entry would upset that count.
void AddUnlessPresent(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
} // namespace

ENG_REFLECT_NESTED(MetaGameManager, Settings, eng::Record) { ENG_FIELD(ContainerConfigs); }

// ---- lifecycle ----

MetaGameManager::MetaGameManager(eng::Container& container)
    : _saveManager(container.Resolve<SaveManager>())
    , _settings(container.Resolve<Settings>()) {}

// Fetches both saves first, then needs a first container: without one it stops before the frame
// rate is set and before an old save is upgraded.
void MetaGameManager::Initialize() {
    StageSave();
    MetaSave();
    if (!FirstContainer()) {
        eng::Log::Error(
            "MetaGameManager: no level container is set; add one to ContainerConfigs of MetaGameSettings");
        return;
    }
    for (const auto& container : _settings->ContainerConfigs) {
        if (!container) continue;
        for (auto* pool : {&container->StageConfig.CommonStageInfos, &container->StageConfig.FinalStageInfos})
            for (const auto& info : *pool)
                if (info) info->OnValidate();
        // Problems found in a container are only logged; the game goes on with the data as it is.
        for (const std::string& problem : container->Validate())
            eng::Log::Warning(problem);
    }
    // A save without a container name starts in the first container. This has to come before
    // UpgradeOldSave, which finds the elevator through that name.
    if (!MetaSave().HasLastPlayedConteiner()) {
        MetaSave().LastPlayedConteiner = FirstContainer()->GetName();
        _saveManager->Save();
    }
    eng::Application::targetFrameRate = 60;
    UpgradeOldSave();
}

void MetaGameManager::UpgradeOldSave() {
    // Saves from before the elevator stage have no Loading lists.
    StageSaveData& stage = StageSave();
    // An empty map belongs to a save with no level yet and needs no upgrade, as composing a level
    // adds the elevator itself. The two maps are tested separately, so one that already has its
    // Loading list is left alone.
    auto needsLoading = [](const StageIdMap& map) {
        return !map.empty() && !map.Contains(StageType::Loading);
    };
    if (!needsLoading(stage.StageComplite) && !needsLoading(stage.CurrStage)) return;
    MetaLevelsSettings* current = CurrentLevelsconfig();
    if (!current || !current->ElevatorLoading) {
        eng::Log::Error("MetaGameManager: cannot upgrade the saved level, the current level container has no "
                        "ElevatorLoading stage");
        return;
    }
    const std::string& elevator = current->ElevatorLoading->IdLevel;
    // These changes stay in memory; they are written with the next save.
    if (needsLoading(stage.StageComplite)) stage.StageComplite.Set(StageType::Loading, {elevator});
    if (needsLoading(stage.CurrStage)) stage.CurrStage.Set(StageType::Loading, {elevator});
}

// ---- progress ----

StageSaveData& MetaGameManager::StageSave() {
    // Fetched at the first call and kept, so all methods here change the same save object.
    if (!_stageSaveData) _stageSaveData = _saveManager->GetSaveData<StageSaveData>();
    return *_stageSaveData;
}

MetaSaveData& MetaGameManager::MetaSave() {
    if (!_metaSaveData) _metaSaveData = _saveManager->GetSaveData<MetaSaveData>();
    return *_metaSaveData;
}

MetaLevelsSettings* MetaGameManager::FindContainer(const std::string& name) const {
    if (!_settings) return nullptr;
    for (const auto& container : _settings->ContainerConfigs)
        if (container && container->GetName() == name) return container.Get();
    return nullptr;
}

// Only the first entry counts: if it is empty the result is nullptr, even when later entries are
// set.
MetaLevelsSettings* MetaGameManager::FirstContainer() const {
    if (!_settings || _settings->ContainerConfigs.empty()) return nullptr;
    return _settings->ContainerConfigs.front().Get();
}

// Gives nullptr when no container was played yet or when the saved name matches none in the
// settings, so callers must check it.
MetaLevelsSettings* MetaGameManager::CurrentLevelsconfig() {
    const auto& last = MetaSave().LastPlayedConteiner;
    return last ? FindContainer(*last) : nullptr;
}

int MetaGameManager::CurStageNum() {
    MetaSaveData& meta = MetaSave();
    if (!meta.HasLastPlayedConteiner()) return 0;
    auto* entry = meta.FindContainer(*meta.LastPlayedConteiner);
    return entry ? entry->NumLevel : 0;
}

int MetaGameManager::GetCompletedLevelNum(const std::string& containerName) {
    return MetaSave().GetCompletedLevelNum(containerName);
}

// Read from the preferences at each call, so switching it takes effect at the next composed or
// completed level.
bool MetaGameManager::RandomLevelCheat() const {
    return eng::PlayerPrefs::GetInt(RandomLevelCheatKey, 0) != 0;
}

// Needs the entry that InitNextLevel creates for the container. With the random level cheat on,
// the count stays where it is, so cheat levels don't use up presets; the save is written in every
// case.
void MetaGameManager::SetLevelCompleted() {
    MetaSaveData& meta = MetaSave();
    auto* entry = meta.LastPlayedConteiner ? meta.FindContainer(*meta.LastPlayedConteiner) : nullptr;
    if (!entry) {
        eng::Log::Error("MetaGameManager: no saved progress for level container '" +
                        meta.LastPlayedConteiner.value_or("") + "'; the level is not counted");
    } else if (!RandomLevelCheat()) {
        ++entry->NumLevel;
    }
    _saveManager->Save();
}

// ---- composing ----

void MetaGameManager::InitNextLevel() {
    MetaSaveData& meta = MetaSave();
    if (!meta.HasLastPlayedConteiner()) {
        MetaLevelsSettings* first = FirstContainer();
        if (!first) {
            eng::Log::Error("MetaGameManager: no level container is set; add one to ContainerConfigs of "
                            "MetaGameSettings");
            return;
        }
        meta.LastPlayedConteiner = first->GetName();
        _saveManager->Save();
    }
    InitNextLevel(*meta.LastPlayedConteiner);
}

void MetaGameManager::InitNextLevel(const std::string& containerName) {
    MetaLevelsSettings* container = FindContainer(containerName);
    if (!container) {
        // A container removed from the game since the save was made: go on with the default one.
        container = FirstContainer();
        if (!container) {
            eng::Log::Error("MetaGameManager: no level container is set; add one to ContainerConfigs of "
                            "MetaGameSettings");
            return;
        }
        eng::Log::Error("MetaGameManager: level container '" + containerName + "' doesn't exist; playing '" +
                        container->GetName() + "'");
    }
    // containerName may refer to LastPlayedConteiner itself, which is overwritten below, so the
    // container's own name is used from here on.
    const std::string name = container->GetName();
    MetaSaveData& meta = MetaSave();
    auto* entry = meta.FindContainer(name);
    if (!entry) {
        meta.LevelContainers.push_back({name, 0});
        // The pointer is taken after push_back, since growing the list can move its entries.
        entry = &meta.LevelContainers.back();
    }
    meta.LastPlayedConteiner = name;
    int numLevel = entry->NumLevel;
    // The count of completed levels is also the index of the next preset. With 10 presets, counts
    // 0 to 9 play presets 0 to 9, and from 10 on levels are drawn at random.
    if (numLevel >= int(container->Levels.size()) || numLevel < 0 || RandomLevelCheat())
        InitRandomLevel(*container);
    else
        InitLevel(*container, numLevel);
}

// Empties the current level and forgets a used list only when it is as long as its pool. With 12
// common stages, 11 used ids are kept and 12 are dropped, so a new round starts once all have been
// played.
void MetaGameManager::ClearStageSaves() {
    StageSaveData& stage = StageSave();
    // Forgetting the used lists goes by the default container's pools.
    MetaLevelsSettings* first = FirstContainer();
    if (auto* common = stage.StageComplite.Find(StageType::Common);
        common && first && common->size() == first->StageConfig.CommonStageInfos.size())
        common->clear();
    if (auto* final = stage.StageComplite.Find(StageType::Final);
        final && first && final->size() == first->StageConfig.FinalStageInfos.size())
        final->clear();
    // There is one elevator per container, so one id already means the list is full. Clearing it
    // here keeps it from growing by one with each level.
    if (auto* loading = stage.StageComplite.Find(StageType::Loading); loading && loading->size() == 1)
        loading->clear();
    stage.CurrStage.Clear();
    // Naming a kind creates its empty list, so the level has all three kinds even if composing
    // then finds no stage for one.
    stage.CurrStage[StageType::Common];
    stage.CurrStage[StageType::Final];
    stage.CurrStage[StageType::Loading];
}

// NumLevel must be a valid index into Levels; InitNextLevel makes sure of it. A stage missing from
// the pools is logged and left out, and the rest of the level is still built and saved.
void MetaGameManager::InitLevel(MetaLevelsSettings& containerConfig, int NumLevel) {
    ClearStageSaves();
    StageSaveData& stage = StageSave();
    const std::string& name = containerConfig.GetName();
    const MetaLevelsSettings::PresetLevel& preset = containerConfig.Levels[size_t(NumLevel)];
    for (const std::string& id : preset.stagesCommonId) {
        StageInfo* info = StageConfig::Find(containerConfig.StageConfig.CommonStageInfos, id);
        if (!info) {
            eng::Log::Error("Level container '" + name + "': preset level " + std::to_string(NumLevel) +
                            " names common stage '" + id +
                            "', which is not in its pool; the room is left out");
            continue;
        }
        // The used list carries over from earlier levels, so an id may be there already. CurrStage
        // takes every id in preset order, so a stage named twice gives two rooms.
        AddUnlessPresent(stage.StageComplite[StageType::Common], info->IdLevel);
        stage.CurrStage[StageType::Common].push_back(info->IdLevel);
    }
    if (StageInfo* final =
            StageConfig::Find(containerConfig.StageConfig.FinalStageInfos, preset.stagesFinalId)) {
        stage.StageComplite[StageType::Final].push_back(final->IdLevel);
        stage.CurrStage[StageType::Final].push_back(final->IdLevel);
    } else {
        eng::Log::Error("Level container '" + name + "': preset level " + std::to_string(NumLevel) +
                        " names final stage '" + preset.stagesFinalId +
                        "', which is not in its pool; the level has no final room");
    }
    AddElevator(containerConfig);
    stage.IsRandomLevels = false;
    FinishComposition();
}

void MetaGameManager::InitRandomLevel(MetaLevelsSettings& metaLevelSettings) {
    eng::Log::Info("Start random level");
    StageSaveData& stage = StageSave();
    stage.IsRandomLevels = true;
    ClearStageSaves();

    const StageConfig& pools = metaLevelSettings.StageConfig;
    const int count = pools.CountCommonStageInLevel;
    // Both lists are taken after ClearStageSaves, so level starts empty and usedCommon holds what
    // earlier levels used, or nothing if a full round has just ended.
    std::vector<std::string>& usedCommon = stage.StageComplite[StageType::Common];
    std::vector<std::string>& level = stage.CurrStage[StageType::Common];
    std::vector<StageInfo*> candidates = WeightedStageDraw::Candidates(pools.CommonStageInfos, usedCommon);
    // With 10 stages, 4 per level and 8 used, 2 candidates are left, fewer than 4. Both get chance
    // 100 and the used list is emptied; after the first draw the candidates are the 9 other
    // stages, so the level can be filled.
    if (int(candidates.size()) < count) {
        // Too few unused stages left: these are all taken first, and the used list starts over.
        for (StageInfo* info : candidates)
            info->chance = 100;
        usedCommon.clear();
        // With no unused stage left there is nothing to favour, and the draw starts from the whole
        // pool.
        if (candidates.empty()) candidates = WeightedStageDraw::Candidates(pools.CommonStageInfos, {});
    }
    WeightedStageDraw::SortByChance(candidates);
    while (int(level.size()) < count) {
        StageInfo* accepted = WeightedStageDraw::Draw(candidates);
        // Without a stage to add, the level would never reach count and the loop would not end.
        // The rooms drawn so far are kept, so the level is just shorter.
        if (!accepted) {
            eng::Log::Error("Level container '" + metaLevelSettings.GetName() + "': only " +
                            std::to_string(level.size()) + " of " + std::to_string(count) +
                            " common stages could be drawn (too few stages in CommonStageInfos, or no chance "
                            "of 0 or more)");
            break;
        }
        // Marking the stage as used before the candidates are collected again keeps it from being
        // drawn twice in one level.
        usedCommon.push_back(accepted->IdLevel);
        level.push_back(accepted->IdLevel);
        candidates = WeightedStageDraw::Candidates(pools.CommonStageInfos, usedCommon);
        WeightedStageDraw::SortByChance(candidates);
    }

    std::vector<std::string>& usedFinal = stage.StageComplite[StageType::Final];
    std::vector<StageInfo*> finals = WeightedStageDraw::Candidates(pools.FinalStageInfos, usedFinal);
    // When every final stage was used, all of them are candidates again.
    if (finals.empty()) finals = WeightedStageDraw::Candidates(pools.FinalStageInfos, {});
    WeightedStageDraw::SortByChance(finals);
    // Emptied only after the candidates were collected from it, and then filled with the new final
    // alone. With finals A and B and A used, B is drawn and the list holds only B, so the next
    // random level can take A again.
    usedFinal.clear();
    if (StageInfo* final = WeightedStageDraw::Draw(finals)) {
        usedFinal.push_back(final->IdLevel);
        stage.CurrStage[StageType::Final].push_back(final->IdLevel);
    } else {
        eng::Log::Error(
            "Level container '" + metaLevelSettings.GetName() +
            "': no final stage could be drawn (FinalStageInfos is empty or every chance is negative)");
    }
    AddElevator(metaLevelSettings);
    FinishComposition();
}

// Runs after the rooms are chosen, in both ways of composing. Without an elevator stage it logs an
// error and the level is still finished and saved, with an empty Loading list.
void MetaGameManager::AddElevator(MetaLevelsSettings& container) {
    StageSaveData& stage = StageSave();
    if (!container.ElevatorLoading) {
        eng::Log::Error("Level container '" + container.GetName() + "' has no ElevatorLoading stage");
        return;
    }
    const std::string& id = container.ElevatorLoading->IdLevel;
    stage.StageComplite[StageType::Loading].push_back(id);
    stage.CurrStage[StageType::Loading].push_back(id);
}

// Has to be the last step: CurrStage is complete by then, so the save holds the whole level and
// not a part of it.
void MetaGameManager::FinishComposition() {
    StageSave().SetStagesToReloadToCurrStage();
    _saveManager->Save();
}

// ---- names and numbers ----

std::string MetaGameManager::GetAnalitycsStageName(const std::string& stageId) {
    // Looks only in the current container, common stages first. An id found in neither pool, such
    // as an elevator's, is returned unchanged and serves as its own name.
    MetaLevelsSettings* current = CurrentLevelsconfig();
    if (!current) return stageId;
    if (StageInfo* info = StageConfig::Find(current->StageConfig.CommonStageInfos, stageId))
        return info->AnalitycsName;
    if (StageInfo* info = StageConfig::Find(current->StageConfig.FinalStageInfos, stageId))
        return info->AnalitycsName;
    return stageId;
}

int MetaGameManager::GetStageNumber(const std::string& stageId) {
    // The elevator is in no preset, so its number comes from the progress: after 3 completed
    // levels it is 15.
    if (stageId == "ElevatorLoading") return CurStageNum() * 5;
    MetaLevelsSettings* current = CurrentLevelsconfig();
    if (!current) return -1;
    // Numbers start at 1 and each preset takes a block of 5, which fits four common rooms and a
    // final. In preset 2 the second common room gets 2 * 5 + 1 + 1 = 12, and the final after four
    // common rooms gets 15. An id used in several presets gets the number of the first one; an id
    // in none gives -1.
    for (size_t p = 0; p < current->Levels.size(); ++p) {
        const auto& preset = current->Levels[p];
        auto it = std::find(preset.stagesCommonId.begin(), preset.stagesCommonId.end(), stageId);
        if (it != preset.stagesCommonId.end())
            return int(p) * 5 + int(it - preset.stagesCommonId.begin()) + 1;
        if (preset.stagesFinalId == stageId) return int(p) * 5 + int(preset.stagesCommonId.size()) + 1;
    }
    return -1;
}

} // namespace game
