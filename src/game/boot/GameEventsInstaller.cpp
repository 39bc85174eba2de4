/*
 * Walks the list of alias classes and registers the aliases of each with the EventManager; if the
 * container resolves none, nothing is registered.
 */
#include "game/boot/GameEventsInstaller.h"

#include "engine/di/Container.h"

namespace game {

std::vector<GameEventsInstaller::AliasClass>& GameEventsInstaller::AliasClasses() {
    // Built on first use, because GAME_EVENT_ALIAS fills it during static initialisation, whose
    // order across source files is not fixed.
    static std::vector<AliasClass> classes;
    return classes;
}

void GameEventsInstaller::InstallBindings(eng::Container& container) {
    if (EventManager* events = container.Resolve<EventManager>()) InstallBindings(*events);
}

void GameEventsInstaller::InstallBindings(EventManager& eventManager) {
    for (const AliasClass& c : AliasClasses()) {
        std::unique_ptr<IEventAlias> instance = c.create();
        eventManager.RegisterAlias(*c.type, instance->Aliases());
    }
}

ENG_REFLECT(GameEventsInstaller, eng::ConfigAsset) {}

} // namespace game
