/*
 * Registers the component for reflection with no fields or injections.
 */
#include "game/ui/MergeManager.h"

namespace game {

ENG_REFLECT(MergeManager, eng::Component) {}

} // namespace game
