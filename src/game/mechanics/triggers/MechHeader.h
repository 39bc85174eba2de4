#pragma once
// MechHeader: a holder that takes the item a hand carries to it. When the
// hand arrives, putedObject is seated in the holder, a use is counted, the
// hand lets go of the item and goes home, and OnPutIn fires.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/level/MechTrigger.h"

namespace game {

class MechHeader : public MechTrigger {
    ENG_TYPE(MechHeader)
public:
    // Designer data
    eng::Ref<eng::GameObject> putedObject; // the object the holder receives (set at run time by puzzles)
    eng::EventList<> OnPutIn;

    // Lifecycle
    void Start() override;

    // Operations
    // Seats putedObject, counts a use, empties the attached hand and sends it home, then OnPutIn.
    void PutIn();
};

} // namespace game
