#pragma once
// CheatLoadingStage: the debug stage picker. When it starts it makes one
// button per stage template of its GameSettings asset, the common stages
// first, then the final ones: the first button of btnStage (the template in
// the scene) takes the first stage, and each further button is a copy of it
// under the same parent, appended to btnStage. Each button object takes its
// stage's id as its name.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
}

namespace game {

class CheatButtonStage;
class GameController;
class GameSettings;
class SaveManager;
struct StageConfig;
class StageInfo;
class StageSaveData;

class CheatLoadingStage : public eng::Component {
    ENG_TYPE(CheatLoadingStage)
public:
    // Designer data
    eng::Ref<GameSettings> gameSettings; // holds the stage lists offered
    eng::Ref<GameController> gameController;
    eng::Ref<eng::Button> button;                     // the panel's button (not read)
    std::vector<eng::Ref<CheatButtonStage>> btnStage; // the first entry is the template button

    // Lifecycle
    void Awake() override;
    void Start() override;
    // The settings asset, the level controller and the template button are set.
    std::vector<eng::DataIssue> CheckData() const override;

    const std::vector<eng::Ref<CheatButtonStage>>& Buttons() const { return btnStage; }

private:
    void AddButton(StageInfo* info);

    SaveManager* _saveManager = nullptr;
    const StageConfig* _stageConfig = nullptr;
    std::shared_ptr<StageSaveData> _saveData;
};

} // namespace game
