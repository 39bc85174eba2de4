/*
 * Reflects the settings asset with MetaGameSettings as its one listed field.
 */
#include "game/framework/GameSettingsInstaller.h"

namespace game {

ENG_REFLECT(GameSettingsInstaller, eng::Object) { ENG_FIELD(MetaGameSettings); }

} // namespace game
