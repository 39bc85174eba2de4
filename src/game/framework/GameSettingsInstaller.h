#pragma once
// GameSettingsInstaller: the settings asset the project-wide services are
// configured from ("GameSettingsInstaller"); its objects are bound in the
// dependency-injection container as instances of their classes.

#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "game/level/MetaGameManager.h"

namespace game {

class GameSettingsInstaller : public eng::Object {
    ENG_TYPE(GameSettingsInstaller)
public:
    // The level containers (MetaGameManager).
    MetaGameManager::Settings MetaGameSettings;
};

} // namespace game
