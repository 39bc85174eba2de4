#pragma once
// MechHeaderPortal: a holder beyond a portal pair. The carried item is put
// in at the far target (without the put sound), then the hand goes home on
// the far side and comes back through the portals.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/triggers/MechHeader.h"

namespace game {

class MechTriggerTelerort;

class MechHeaderPortal : public MechHeader {
    ENG_TYPE(MechHeaderPortal)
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
