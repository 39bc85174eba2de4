/*
 * Lists the bonus stage settings for the engine's reflection.
 */
#include "game/level/BonusLevelConfig.h"

namespace game {

ENG_REFLECT(BonusLevelConfig, eng::Record) {
    ENG_FIELD(BonusLevel);
    ENG_FIELD(timeOffer);
}

} // namespace game
