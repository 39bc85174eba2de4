/*
 * Supplies a step body that logs one line and completes at once, using none of its arguments.
 */
#include "game/consent/steps/AttStep.h"

#include "game/consent/ConsentLog.h"

namespace game {

eng::Task<void> AttStep::DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext&) {
    ConsentLog::Log("ATT dialog is ignored on Android");
    co_return;
}

ENG_REFLECT(AttStep, BaseStep) { ENG_FIELD(callAttOnlyOnDemand); }

} // namespace game
