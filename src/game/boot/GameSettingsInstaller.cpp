/*
 * Offers the asset's settings objects to the container under their own types, so a service can
 * receive its settings without knowing this asset.
 */
#include "game/boot/GameSettingsInstaller.h"

#include "engine/di/Container.h"

namespace game {

void GameSettingsInstaller::InstallBindings(eng::Container& container) {
    container.BindInstance(Main);
    container.BindInstance(MetaGameSettings);
    container.BindInstance(PopupSettings);
    container.BindInstance(RateUsSettings);
}

ENG_REFLECT(GameSettingsInstaller, eng::ConfigAsset) {
    ENG_FIELD(Main);
    ENG_FIELD(MetaGameSettings);
    ENG_FIELD(PopupSettings);
    ENG_FIELD(RateUsSettings);
}

} // namespace game
