/*
 * Registers the holder's state record and its two fields for reflection.
 */
#include "game/mechanics/puzzle/MechState.h"

#include "game/mechanics/triggers/MechHeader.h"

namespace game {

ENG_REFLECT(MechState, eng::Record) {
    ENG_FIELD(States);
    ENG_FIELD(Mech);
}

} // namespace game
