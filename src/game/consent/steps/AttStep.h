#pragma once
// AttStep: the App Tracking Transparency question of the other platform.
// Never ready here, so the flow only logs it as skipped.

#include "game/consent/steps/BaseStep.h"

namespace game {

class AttStep : public BaseStep {
    ENG_TYPE(AttStep)
public:
    // Designer data of the other platform; not read here.
    bool callAttOnlyOnDemand = false;

    bool IsStepReadyToDo(UserConsentContext&) override { return false; }
    eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                           UserConsentContext& context) override;
};

} // namespace game
