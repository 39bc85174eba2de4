/*
 * Registers one group's object list for reflection.
 */
#include "game/mechanics/relays/Blocks.h"

namespace game {

ENG_REFLECT(Blocks, eng::Record) { ENG_FIELD(objs); }

} // namespace game
