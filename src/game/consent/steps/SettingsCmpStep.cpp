/*
 * Loads a form, opens the platform's privacy options and waits until they close, fail or take too
 * long to load. The static isShowing is both the lock against a second run and the flag the
 * waiting loop watches, so each way out has to clear it. The callbacks share a Run with the
 * coroutine to tell a late load answer from a timely one.
 */
#include "game/consent/steps/SettingsCmpStep.h"

#include "engine/core/Time.h"
#include "engine/platform/ConsentPlatformSdk.h"
#include "engine/routine/Waits.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/UserConsentContext.h"

namespace game {

bool SettingsCmpStep::IsStepReadyToDo(UserConsentContext&) {
    return eng::ConsentPlatformSdk::Get().GetPrivacyOptionsRequirementStatus() ==
           eng::PrivacyOptionsRequirement::Required;
}

eng::Task<void> SettingsCmpStep::DoStep(UserConsentSettings&, UserConsentLocalization&,
                                        UserConsentContext& context) {
    if (isShowing) {
        ConsentLog::Log("Another instance of CMP settings is showing, or preparing to show!");
        co_return;
    }
    isShowing = true;
    auto run = std::make_shared<Run>();
    run->waitForForm = true;
    run->loadTimedOut = false;
    UserConsentContext* ctx = &context;
    ConsentLog::Log("Show CMP from settings!");
    eng::ConsentPlatformSdk::Get().LoadConsentForm([run, ctx](std::shared_ptr<eng::ConsentForm>,
                                                              std::optional<eng::ConsentFormError> error) {
        // After the time-out isShowing may already belong to a newer run, so a late answer leaves
        // it untouched.
        if (run->loadTimedOut) {
            ConsentLog::Log("Privacy options form Load callback fired after timeout, ignoring.");
            return;
        }
        if (error) {
            ConsentLog::LogError("Error loading privacy options form: " + error->message);
            ctx->CmpInitializationError = true;
            isShowing = false;
            return;
        }
        // Ends the load time-out: once the options form is requested, the wait has no limit of its
        // own.
        run->waitForForm = false;
        eng::ConsentPlatformSdk::Get().ShowPrivacyOptionsForm([ctx](std::optional<eng::ConsentFormError> e) {
            if (e) {
                ConsentLog::LogError("Error showing privacy options form: " + e->message);
                ctx->CmpInitializationError = true;
            }
            isShowing = false;
        });
    });
    ConsentLog::Log("Waiting for CMP consent.");
    float loadWait = 0;
    while (isShowing) {
        if (run->waitForForm) {
            loadWait += eng::Time::unscaledDeltaTime();
            // Read every frame: the flow may still replace the configuration.
            if (loadWait > context.Config().timeouts.value_or(Timeouts{}).CmpForm()) {
                run->loadTimedOut = true;
                ConsentLog::LogError("Settings CMP form load timed out.");
                context.CmpInitializationError = true;
                isShowing = false;
                break;
            }
        }
        co_await eng::NextFrame{};
    }
    ConsentLog::Log("Settigns cmp is finished");
    // The flag lives in the context and is not cleared here, so an error left by an earlier step
    // also keeps the answer time from being recorded.
    if (!context.CmpInitializationError) context.SetCmpAnswered();
}

ENG_REFLECT(SettingsCmpStep, BaseStep) {}

} // namespace game
