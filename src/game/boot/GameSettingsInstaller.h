#pragma once
// GameSettingsInstaller: the settings asset the project-wide services are
// configured from ("GameSettingsInstaller", loadable by name). Its objects are
// bound in the container as instances of their classes, in field order, so
// ProjectInstaller, MetaGameManager, PopupManager and RateUsService receive
// them.

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/di/Installer.h"
#include "game/boot/ProjectInstaller.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/PopupManager.h"
#include "game/meta/RateUsService.h"

namespace game {

class GameSettingsInstaller : public eng::ConfigAsset, public eng::Installer {
    ENG_TYPE(GameSettingsInstaller)
public:
    // The project installer's settings.
    ProjectInstaller::Settings Main;
    // The level containers (MetaGameManager).
    MetaGameManager::Settings MetaGameSettings;
    // The popup rules (PopupManager).
    PopupManager::Settings PopupSettings;
    // The marketplace page of the game (RateUsService).
    RateUsService::Settings RateUsSettings;

    // Binds the settings objects as instances of their classes.
    void InstallBindings(eng::Container& container) override;
};

} // namespace game
