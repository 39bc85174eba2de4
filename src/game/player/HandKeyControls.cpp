#include "game/player/HandKeyControls.h"

#include "game/player/PlayerController.h"

namespace game {

void HandKeyControls::Update() {
    PlayerController* rig = player.Get();
    if (!rig) return;
    // Scenes without an interface have no input-phase module to apply the key events.
    eng::Input::BeginFrameOnce();
    if (eng::Input::GetKeyDown(blueKey)) rig->DownBlueHand();
    if (eng::Input::GetKeyUp(blueKey)) rig->UpBlueHand();
    if (eng::Input::GetKeyDown(redKey)) rig->DownRedHand();
    if (eng::Input::GetKeyUp(redKey)) rig->UpRedHand();
}

ENG_REFLECT(HandKeyControls, eng::Component) {
    ENG_FIELD(player);
    ENG_FIELD(blueKey);
    ENG_FIELD(redKey);
}

} // namespace game
