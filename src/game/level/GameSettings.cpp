/*
 * Registers stageConfig by name, so the asset's data can fill it.
 */
#include "game/level/GameSettings.h"

namespace game {

ENG_REFLECT(GameSettings, eng::ConfigAsset) { ENG_FIELD(stageConfig); }

} // namespace game
