/*
 * Turns the pad's two wired calls into events: entering passes stagesSettings to the listeners,
 * leaving passes nothing. With stagesSettings unset the enter event carries null, so a listener
 * must check its argument.
 */
#include "game/meta/LevelContainer.h"

#include "game/level/MetaLevelsSettings.h"

namespace game {

std::vector<eng::DataIssue> LevelContainer::CheckData() const {
    if (!stagesSettings)
        return {{"stagesSettings", "set it to the level container (MetaLevelsSettings) this pad starts"}};
    return {};
}

void LevelContainer::PlayerEnter() { OnPlayerEnterEvent.Raise(stagesSettings.Get()); }

void LevelContainer::PlayerExit() { OnPlayerExitEvent.Raise(); }

ENG_REFLECT(LevelContainer, eng::Component) {
    ENG_FIELD(stagesSettings);
    ENG_METHOD(PlayerEnter);
    ENG_METHOD(PlayerExit);
}

} // namespace game
