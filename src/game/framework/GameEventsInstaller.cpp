/*
 * Registers the aliases of each listed signal class, creating an alias object per class just to
 * read its names.
 */
#include "game/framework/GameEventsInstaller.h"

namespace game {

std::vector<GameEventsInstaller::AliasClass>& GameEventsInstaller::AliasClasses() {
    // Built on first call, so entries can be added during static initialisation.
    static std::vector<AliasClass> classes;
    return classes;
}

void GameEventsInstaller::InstallBindings() {
    for (const AliasClass& c : AliasClasses()) {
        std::unique_ptr<IEventAlias> instance = c.create();
        _event_manager->RegisterAlias(*c.type, instance->Aliases());
    }
}

} // namespace game
