#pragma once
// ProjectInstaller: binds the project-wide services, each once as a shared
// instance the container creates, in this order: EventManager, SaveManager,
// MoneyService, MetaGameManager, SkinsService, RateUsService, PopupManager
// (also as IPopupManager). The container initialises them in binding order,
// so SaveManager has loaded both save groups before any other service
// initialises; it ticks SaveManager every frame and disposes
// the services when the world ends. Listed first by the resource "ProjectContext".

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/di/Installer.h"
#include "game/framework/SaveClassList.h"

namespace game {

class ProjectInstaller : public eng::ConfigAsset, public eng::Installer {
    ENG_TYPE(ProjectInstaller)
public:
    // The installer's own settings (bound by GameSettingsInstaller as `Main`; no fields).
    struct Settings : eng::Record {
        ENG_TYPE(Settings)
    };

    // Binds the services in their start-up order.
    void InstallBindings(eng::Container& container) override;

private:
    SaveClassList _saveClasses; // the game's, bound for SaveManager
};

} // namespace game
