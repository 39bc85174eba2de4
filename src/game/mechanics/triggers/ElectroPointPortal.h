#pragma once
// ElectroPointPortal: an electric contact beyond a portal pair. The hand
// flies into the near portal, crosses to the far side with its companion
// MechTriggerTelerort and flies on to the contact; the scene wires the
// contact's operations to the companion's OnConnectToCurrTrigger and the
// trigger's events. Completion does not run the contact's own Complete.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/triggers/ElectroPoint.h"

namespace game {

class MechTriggerTelerort;

class ElectroPointPortal : public ElectroPoint {
    ENG_TYPE(ElectroPointPortal)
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
