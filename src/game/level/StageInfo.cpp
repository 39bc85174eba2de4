/*
 * Registers the four data fields of a stage template for reflection.
 */
#include "game/level/StageInfo.h"

namespace game {

ENG_REFLECT(StageInfo, eng::ConfigAsset) {
    ENG_FIELD(IdLevel);
    ENG_FIELD(AnalitycsName);
    ENG_FIELD(stage);
    ENG_FIELD(chance);
}

} // namespace game
