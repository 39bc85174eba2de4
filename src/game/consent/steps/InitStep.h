#pragma once
// InitStep: started by the flow in the background before the configured
// steps. Stores the library version, decides whether the consent platform is
// needed in the player's country and, when it is (or its form was answered in
// the last 30 days), asks the platform to update its consent information and
// waits for the status, at most umpInitSeconds. A form answered in the last
// 30 days settles the status as Obtained and hands the stored purposes to
// the app analytics SDK.

#include <optional>

#include "engine/platform/ConsentPlatformSdk.h"
#include "game/consent/steps/BaseStep.h"

namespace game {

class InitStep : public BaseStep {
    ENG_TYPE(InitStep)
public:
    bool IsStepReadyToDo(UserConsentContext&) override { return true; }
    eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                           UserConsentContext& context) override;

private:
    // The platform's answer to the consent-information update.
    void OnConsentInfoUpdated(const std::optional<eng::ConsentFormError>& error);

    // The context of the running call.
    UserConsentContext* _context = nullptr;
    bool _timedOut = false;
};

} // namespace game
