/*
 * Ties one stage template to one clickable button. UpdateInfo stores the stage and the controller
 * and rewrites the label; LoadStage reads both at click time, so a button configured again loads
 * what was stored last, through the listener it already has.
 */
#include "game/debug/CheatButtonStage.h"

#include "engine/core/WeakCallback.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/level/StageInfo.h"

namespace game {

std::vector<eng::DataIssue> CheatButtonStage::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!button) issues.push_back({"button", "set it to the button that loads the stage"});
    if (!text) issues.push_back({"text", "set it to the label that shows the stage id"});
    return issues;
}

// A null info is accepted: the label becomes empty and clicks do nothing until a stage is set.
void CheatButtonStage::UpdateInfo(StageInfo* info, GameController* gameController) {
    stageInfo = info;
    if (eng::Text* label = text.Get()) label->SetText(info ? info->IdLevel : std::string());
    _gameController = gameController;
    // Once per button: a copy of the template takes over none of its run-time listeners.
    eng::Button* b = button.Get();
    // Without a button _listening stays false, so a later call can still add the listener.
    if (_listening || !b) return;
    b->onClick.AddListener(eng::WeakCallback(this, &CheatButtonStage::LoadStage));
    _listening = true;
}

std::string CheatButtonStage::Label() const {
    const eng::Text* label = text.Get();
    return label ? label->GetText() : std::string();
}

void CheatButtonStage::LoadStage() {
    // A button not configured yet has nothing to load.
    if (!stageInfo || !_gameController) return;
    _gameController->LoadCheatLevel(stageInfo.Get());
}

ENG_REFLECT(CheatButtonStage, eng::Component) {
    ENG_FIELD(button);
    ENG_FIELD(text);
    ENG_FIELD(stageInfo);
}

} // namespace game
