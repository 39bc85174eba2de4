/*
 * Builds the stage buttons from the settings asset. Awake keeps a pointer to the stage config
 * inside that asset, Start checks the designer data and walks both stage lists, and AddButton
 * fills the template or a copy of it. Awake has to run before Start, which makes no buttons while
 * the config pointer is null.
 */
#include "game/debug/CheatLoadingStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Button.h"
#include "game/debug/CheatButtonStage.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/level/StageSaveData.h"

namespace game {

void CheatLoadingStage::Awake() {
    if (const GameSettings* settings = gameSettings.Get()) _stageConfig = &settings->stageConfig;
}

void CheatLoadingStage::Start() {
    // This check also guards AddButton, which uses btnStage.front() without testing it.
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: no buttons
    if (_saveManager) _saveData = _saveManager->GetSaveData<StageSaveData>();
    if (!_stageConfig) return;
    for (const auto& info : _stageConfig->CommonStageInfos)
        AddButton(info.Get());
    for (const auto& info : _stageConfig->FinalStageInfos)
        AddButton(info.Get());
}

std::vector<eng::DataIssue> CheatLoadingStage::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!gameSettings)
        issues.push_back({"gameSettings", "set it to the GameSettings asset whose stages it lists"});
    if (!gameController)
        issues.push_back({"gameController", "set it to the level controller that loads the stages"});
    if (btnStage.empty() || !btnStage.front())
        issues.push_back({"btnStage", "put the template stage button of the panel first in the list"});
    return issues;
}

void CheatLoadingStage::AddButton(StageInfo* info) {
    CheatButtonStage* first = btnStage.front().Get();
    CheatButtonStage* target = first;
    // The template's own stageInfo tells whether it is taken. With three stages and a free
    // template, the first stage fills the template and the other two get copies, so a btnStage of
    // one entry ends with three.
    if (first->stageInfo) {
        eng::Transform* parent = first->GetTransform()->GetParent();
        target = eng::Instantiate(first, parent);
        // The list may reallocate here; first and target point to the components, not into the
        // list, so they stay usable.
        btnStage.emplace_back(target);
    }
    target->UpdateInfo(info, gameController.Get());
    // Named after its stage, so a tester's script can tap it by path.
    if (info) target->GetGameObject()->SetName(info->IdLevel);
}

ENG_REFLECT(CheatLoadingStage, eng::Component) {
    ENG_FIELD(gameSettings);
    ENG_FIELD(gameController);
    ENG_FIELD(button);
    ENG_FIELD(btnStage);
    ENG_INJECT(_saveManager);
}

} // namespace game
