#include "game/player/HandKeyControls.h"

#include "engine/ui/InputField.h"
#include "game/player/PlayerController.h"

namespace game {

void HandKeyControls::Update() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    PlayerController* rig = player.Get();
    if (!rig) return;
    // Scenes without an interface have no input-phase module to apply the key events.
    eng::Input::BeginFrameOnce();
    // Letters typed into a text field (the debug panel's search) are no hand presses; letting go is.
    const bool typing = eng::InputField::IsEditingText();
    if (!typing && eng::Input::GetKeyDown(blueKey)) rig->DownBlueHand();
    if (eng::Input::GetKeyUp(blueKey)) rig->UpBlueHand();
    if (!typing && eng::Input::GetKeyDown(redKey)) rig->DownRedHand();
    if (eng::Input::GetKeyUp(redKey)) rig->UpRedHand();
}

std::vector<eng::DataIssue> HandKeyControls::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!player) issues.push_back({"player", "set it to the player rig the keys control"});
    return issues;
}

ENG_REFLECT(HandKeyControls, eng::Component) {
    ENG_FIELD(player);
    ENG_FIELD(blueKey);
    ENG_FIELD(redKey);
}

} // namespace game
