/*
 * Binds the save-class list as a ready instance, then the services by type, leaving their creation
 * to the container. Binding order is start-up order, so a service that reads saved data when it
 * initialises belongs after SaveManager.
 */
#include "game/boot/ProjectInstaller.h"

#include "engine/di/Container.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/PopupManager.h"
#include "game/meta/RateUsService.h"
#include "game/meta/SkinsService.h"

namespace game {

void ProjectInstaller::InstallBindings(eng::Container& container) {
    // Kept in a member so the bound list outlives this call.
    _saveClasses = GameSaveClasses();
    container.BindInstance(_saveClasses);
    container.Bind<EventManager>();
    container.Bind<SaveManager>();
    container.Bind<MoneyService>();
    container.Bind<MetaGameManager>();
    container.Bind<SkinsService>();
    container.Bind<RateUsService>();
    container.Bind<PopupManager>().As<IPopupManager>();
}

ENG_REFLECT_NESTED(ProjectInstaller, Settings, eng::Record) {}

ENG_REFLECT(ProjectInstaller, eng::ConfigAsset) {}

} // namespace game
