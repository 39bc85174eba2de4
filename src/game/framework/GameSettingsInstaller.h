#pragma once
// GameSettingsInstaller: the settings asset the project-wide services are
// configured from ("GameSettingsInstaller"); its objects are bound in the
// dependency-injection container as instances of their classes.

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/di/Installer.h"
#include "game/level/MetaGameManager.h"

namespace game {

class GameSettingsInstaller : public eng::ConfigAsset, public eng::Installer {
    ENG_TYPE(GameSettingsInstaller)
public:
    // The level containers (MetaGameManager).
    MetaGameManager::Settings MetaGameSettings;

    // Binds the settings objects as instances of their classes.
    void InstallBindings(eng::Container& container) override;
};

} // namespace game
