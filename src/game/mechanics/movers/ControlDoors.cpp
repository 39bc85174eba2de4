/*
 * Picks Close or Open for each door from its isOpen flag; empty references are skipped, and a
 * moving door ignores the call.
 */
#include "game/mechanics/movers/ControlDoors.h"

#include "game/mechanics/movers/Door.h"

namespace game {

void ControlDoors::OpenAndCloseDoors() {
    for (const auto& ref : _doors) {
        Door* door = ref.Get();
        if (!door) continue;
        if (door->isOpen)
            door->Close();
        else
            door->Open();
    }
}

ENG_REFLECT(ControlDoors, eng::Component) {
    ENG_FIELD(_doors);
    ENG_METHOD(OpenAndCloseDoors);
}

} // namespace game
