#pragma once
// SettingsCmpStep: the consent platform's privacy options form, opened from
// the privacy settings window. Loads a form (at most cmpFormSeconds), shows
// the privacy options form and waits until it closes; records the answer
// time unless the platform failed in this run. Unlike the CMP step it does
// not hand the purposes to the app analytics SDK again.

#include <memory>

#include "game/consent/steps/BaseStep.h"

namespace game {

class SettingsCmpStep : public BaseStep {
    ENG_TYPE(SettingsCmpStep)
public:
    // A settings CMP run is under way (any instance, the whole process).
    static inline bool isShowing = false;

    // The platform reports its privacy options as required.
    bool IsStepReadyToDo(UserConsentContext& context) override;
    eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                           UserConsentContext& context) override;

private:
    struct Run {
        bool waitForForm = false;
        bool loadTimedOut = false;
    };
};

} // namespace game
