#pragma once
// MovingArmPortal: a lever beyond a portal pair. It keeps the lever's own
// hooks (letting go at the far target moves it, and it completes when the
// move ends); once the hand is home on the far side it comes back through
// the portals.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/triggers/MovingArm.h"

namespace game {

class MechTriggerTelerort;

class MovingArmPortal : public MovingArm {
    ENG_TYPE(MovingArmPortal)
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
