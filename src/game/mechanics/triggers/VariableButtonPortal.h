#pragma once
// VariableButtonPortal: a counting button beyond a portal pair. Uses are
// counted only at the far target, never at the portal; letting go there
// sends the hand home on the far side, and it comes back through the
// portals.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace game {

class MechTriggerTelerort;

class VariableButtonPortal : public VariableButton {
    ENG_TYPE(VariableButtonPortal)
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
