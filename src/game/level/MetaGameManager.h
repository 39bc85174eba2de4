#pragma once
// MetaGameManager: the level progression service. It remembers the level
// container being played and how many levels of each container the player
// has completed, and composes the next level into StageSaveData as lists of
// stage ids: the container's next preset level while presets remain, then
// levels drawn at random from its stage pools by chance weight.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/di/Container.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/MetaSaveData.h"
#include "game/level/StageSaveData.h"

namespace game {

class SaveManager;

class MetaGameManager {
public:
    // The level containers (bound by the settings installer); the first is the default one.
    struct Settings : eng::Record {
        ENG_TYPE(Settings)
    public:
        std::vector<eng::Ref<MetaLevelsSettings>> ContainerConfigs;
    };

    // Preference integer: when not 0, every level is random and completed levels are not counted.
    static constexpr const char* RandomLevelCheatKey = "RandomLevelCheat";

    MetaGameManager() = default;
    MetaGameManager(SaveManager* saveManager, const Settings* settings)
        : _saveManager(saveManager)
        , _settings(settings) {}
    // Made by the container, which hands it the save registry and the bound Settings.
    explicit MetaGameManager(eng::Container& container);

    // Lifecycle (container call, after SaveManager's)
    void Initialize();

    // Progress
    // The container named by LastPlayedConteiner, or nullptr.
    MetaLevelsSettings* CurrentLevelsconfig();
    // Levels completed in the current container.
    int CurStageNum();
    // Levels completed in a container; 0 with a warning when it has no saved entry.
    int GetCompletedLevelNum(const std::string& containerName);
    // Counts the current level as completed (unless the random-level cheat is on) and saves.
    void SetLevelCompleted();

    // Composing
    // Composes the next level of the current container (the first one on a first start).
    void InitNextLevel();
    // Makes that container current and composes its next level.
    void InitNextLevel(const std::string& containerName);

    // Names and numbers
    // The analytics name of a stage of the current container; the id itself when it has none.
    std::string GetAnalitycsStageName(const std::string& stageId);
    // The stage's running number over the current container's presets; -1 when no preset names it.
    int GetStageNumber(const std::string& stageId);

private:
    StageSaveData& StageSave();
    MetaSaveData& MetaSave();
    MetaLevelsSettings* FindContainer(const std::string& name) const;
    MetaLevelsSettings* FirstContainer() const;
    bool RandomLevelCheat() const;
    void InitLevel(MetaLevelsSettings& containerConfig, int NumLevel);
    void InitRandomLevel(MetaLevelsSettings& metaLevelSettings);
    void ClearStageSaves();
    void UpgradeOldSave();
    void AddElevator(MetaLevelsSettings& container);
    void FinishComposition();

    SaveManager* _saveManager = nullptr;
    const Settings* _settings = nullptr;
    std::shared_ptr<StageSaveData> _stageSaveData;
    std::shared_ptr<MetaSaveData> _metaSaveData;
};

} // namespace game
