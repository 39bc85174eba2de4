/*
 * Registers the type without fields; its behaviour is inherited.
 */
#include "game/ui/DisableOnReleaseBuildTag.h"

namespace game {

ENG_REFLECT(DisableOnReleaseBuildTag, DevelopmentBuildOnly) {}

} // namespace game
