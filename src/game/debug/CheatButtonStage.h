#pragma once
// CheatButtonStage: one button of the debug stage picker. It shows a stage
// template's id and, when clicked, replaces the level by that stage
// (GameController::LoadCheatLevel).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
class Text;
} // namespace eng

namespace game {

class GameController;
class StageInfo;

class CheatButtonStage : public eng::Component {
    ENG_TYPE(CheatButtonStage)
public:
    // Designer data
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> text; // the label: the stage's id
    eng::Ref<StageInfo> stageInfo;

    // The button and the label are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Configures the button for a stage template and the controller that its click loads it with.
    void UpdateInfo(StageInfo* info, GameController* gameController);
    // The label shown ("" without one).
    std::string Label() const;

private:
    void LoadStage();

    eng::Ref<GameController> _gameController;
    bool _listening = false;
};

} // namespace game
