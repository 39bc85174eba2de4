#pragma once
// GdprStep: decides from the configuration, the country and the stored answer
// whether the GDPR window is shown, consent is granted without it, or nothing
// is needed, and shows the window through the consent manager.

#include "game/consent/steps/BaseStep.h"

namespace game {

class GdprStep : public BaseStep {
    ENG_TYPE(GdprStep)
public:
    bool IsStepReadyToDo(UserConsentContext&) override { return true; }
    eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                           UserConsentContext& context) override;
    // The platform-native dialog of the other platform; only logs an error here.
    void ShowNativeDialog();
};

} // namespace game
