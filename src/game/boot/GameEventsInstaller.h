#pragma once
// GameEventsInstaller: registers the aliases of every signal class that
// implements IEventAlias (listed with GAME_EVENT_ALIAS next to the class)
// with the bound EventManager. A configuration asset, so the resource
// "ProjectContext" lists it after ProjectInstaller. The game itself has no
// alias class, so its alias table stays empty.

#include <functional>
#include <memory>
#include <vector>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/di/Installer.h"
#include "game/framework/EventManager.h"
#include "game/framework/Signal.h"
#include "game/framework/SignalClass.h"

namespace game {

class GameEventsInstaller : public eng::ConfigAsset, public eng::Installer {
    ENG_TYPE(GameEventsInstaller)
public:
    // Creates one object of every alias class and registers its Aliases for that class.
    // With the container's EventManager (which must be bound before).
    void InstallBindings(eng::Container& container) override;
    void InstallBindings(EventManager& eventManager);

    // Every signal class implementing IEventAlias, in registration order.
    struct AliasClass {
        const SignalClass* type;
        std::function<std::unique_ptr<IEventAlias>()> create;
    };
    static std::vector<AliasClass>& AliasClasses();
    template <class T>
    requires std::derived_from<T, Signal> && std::derived_from<T, IEventAlias> &&
        std::is_default_constructible_v<T>
    static bool RegisterAliasClass() {
        AliasClasses().push_back({&SignalClass::Of<T>(), [] { return std::make_unique<T>(); }});
        return true;
    }
};

} // namespace game

// Next to a signal class that implements IEventAlias, in its source file.
#define GAME_EVENT_ALIAS(T)                                                                                  \
    static const bool gameAliasRegistered_##T = ::game::GameEventsInstaller::RegisterAliasClass<T>()
