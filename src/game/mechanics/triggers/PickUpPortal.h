#pragma once
// PickUpPortal: a carryable beyond a portal pair. The item is taken at the
// far target (without the take sound) and the hand brings it home through
// the portals.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/level/Pickup.h"

namespace game {

class MechTriggerTelerort;

class PickUpPortal : public Pickup {
    ENG_TYPE(PickUpPortal)
public:
    // Lifecycle
    void Start() override;
    // Beyond the kind's checks: the companion MechTriggerTelerort is beside it.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    void TranslateHand();
    void Return();

    eng::Ref<MechTriggerTelerort> _telerort;
    eng::DataVerdict _data;
};

} // namespace game
