#pragma once
// CmpStep: waits (at most cmpFormSeconds) for the consent platform's status
// that the init step asks for; when the platform requires consent it loads
// and shows the platform's consent form and waits for the player's answer,
// then hands the stored purposes to the app analytics SDK and records the
// time of the answer.
//
// The form wait ends when the form's show callback has run, whatever status
// the platform then reports (still Required: a warning, no answer time), and
// never lasts more than FormWaitCapSeconds of unscaled time (a warning): a
// platform that reports Required again after closing, or never answers, must
// not hold the flow and the level behind it.

#include <memory>

#include "game/consent/steps/BaseStep.h"

namespace game {

class CmpStep : public BaseStep {
    ENG_TYPE(CmpStep)
public:
    // The longest the whole form wait (load and answer) may last.
    static constexpr float FormWaitCapSeconds = 300.0f;

    bool IsStepReadyToDo(UserConsentContext&) override { return true; }
    eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                           UserConsentContext& context) override;

private:
    // What the platform's callbacks of one run share with it.
    struct Run {
        bool waitForForm = false;
        bool loadTimedOut = false;
        bool showCallbackRan = false;
    };

    eng::Task<void> ShowForm(UserConsentContext& context, float limit);

    // Seconds waited for the platform's status.
    float _timeWaitingCmpStep = 0;
};

} // namespace game
