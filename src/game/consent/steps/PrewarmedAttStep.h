#pragma once
// PrewarmedAttStep: run only by the consent manager's ShowAtt. Asks the
// tracking-authorisation bridge for its status and shows the (fake) prewarm
// only when the question is still open; on this platform the status is
// always Authorised, so it changes nothing.

#include "game/consent/steps/ATTManagerAuthorizationStatus.h"
#include "game/consent/steps/AttStep.h"

namespace game {

class PrewarmedAttStep : public AttStep {
    ENG_TYPE(PrewarmedAttStep)
public:
    eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                           UserConsentContext& context) override;

private:
    // Whether the prewarm applies; sets _attConsent.
    eng::Task<bool> Prewarm(UserConsentContext& context);

    ATTManagerAuthorizationStatus _attConsent = ATTManagerAuthorizationStatus::NotDetermined;
};

} // namespace game
