/*
 * Waits frame by frame until the shared context holds a consent status or an initialization error,
 * then decides whether the platform's form has to be shown. DoStep polls those two context fields
 * and never asks for them itself, so the request must run before or alongside it. ShowForm starts
 * the load, and the load and show callbacks report back through a shared Run and the context while
 * the coroutine keeps polling and counting time. GPP mode, a time-out, an error or a status other
 * than Required ends the step without a form.
 */
#include "game/consent/steps/CmpStep.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/ConsentPlatformSdk.h"
#include "engine/routine/Waits.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/UserConsentContext.h"
#include "game/integrations/FirebaseConsentManager.h"

namespace game {

eng::Task<void> CmpStep::DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext& context) {
    ConsentLog::Log("CMP step started.");
    if (context.IsGpp) {
        ConsentLog::Log("GPP mode: CMP step skipped.");
        co_return;
    }
    const float limit = context.Config().timeouts.value_or(Timeouts{}).CmpForm();
    _timeWaitingCmpStep = 0;
    if (eng::Application::InternetReachability() == eng::NetworkReachability::NotReachable) {
        ConsentLog::Log(
            "CMP step waiting is set to 0, since there is no internet connection. We shouldn't wait.");
        // The wait starts at the limit, so the first frame with an unknown status passes it: with
        // a limit of 10, 10 plus any positive delta is over 10. A status that is already known
        // still leaves the loop normally, because it is checked before time is added.
        _timeWaitingCmpStep = limit;
    }
    for (bool skippedByTimeout = false;;) {
        if (skippedByTimeout) {
            ConsentLog::Log("CMP step skipped because of timeout. Probably poor internet connection.");
            co_return;
        }
        if (context.CmpConsentStatus != UserConsentContext::CmpConsentUnknown ||
            context.CmpInitializationError)
            break;
        _timeWaitingCmpStep += eng::Time::unscaledDeltaTime();
        if (_timeWaitingCmpStep > limit) skippedByTimeout = true;
        co_await eng::NextFrame{};
    }
    // The error first: after a failed update the status says nothing.
    if (context.CmpInitializationError) {
        if (context.CmpEverShown())
            ConsentLog::Log(
                "CMP step skipped: Ump initialization failed (e.g. no connection), but CMP was already "
                "shown before. Using previously stored consent.");
        else
            ConsentLog::LogError("CMP step skipped. Ump initialization error! See logs above.");
        co_return;
    }
    if (context.CmpConsentStatus != UserConsentContext::CmpConsentRequired) {
        ConsentLog::Log(
            fmt::format("CMP step skipped because consent status: {0}", context.CmpConsentStatus));
        co_return;
    }
    co_await ShowForm(context, limit);
}

eng::Task<void> CmpStep::ShowForm(UserConsentContext& context, float limit) {
    ConsentLog::Log("Try load and show consent form.");
    // The callbacks hold the Run by shared pointer, so they can still read its flags when they
    // fire after this coroutine has ended. The context is held as a plain pointer and must outlive
    // them.
    auto run = std::make_shared<Run>();
    run->waitForForm = true;
    run->loadTimedOut = false;
    UserConsentContext* ctx = &context;
    auto onShown = [run, ctx](std::optional<eng::ConsentFormError> error) {
        // Set before the error check, so the wait ends after a failed show too, and also when the
        // platform still reports Required.
        run->showCallbackRan = true;
        if (error) {
            ctx->CmpInitializationError = true;
            ConsentLog::LogError("Error showing consent form: " + error->message);
            return;
        }
        ctx->CmpConsentStatus = static_cast<int>(eng::ConsentPlatformSdk::Get().GetConsentStatus());
        ctx->SetCmpShownThisTime();
        ConsentLog::Log(
            fmt::format("Consent form loaded and shown. Consent status: is {0}", ctx->CmpConsentStatus));
    };
    eng::ConsentPlatformSdk::Get().LoadConsentForm([run, ctx,
                                                    onShown](std::shared_ptr<eng::ConsentForm> form,
                                                             std::optional<eng::ConsentFormError> error) {
        if (run->loadTimedOut) {
            ConsentLog::Log("Consent form Load callback fired after timeout, ignoring.");
            return;
        }
        if (error || !form) {
            ctx->CmpInitializationError = true;
            ConsentLog::LogError("Error loading consent form: " + (error ? error->message : std::string()));
            return;
        }
        // Stops the load timer; from here the player's reading time counts only towards the
        // overall cap.
        run->waitForForm = false;
        form->Show(onShown);
    });

    float formWait = 0;
    float totalWait = 0;
    bool capped = false;
    while (context.CmpConsentStatus == UserConsentContext::CmpConsentRequired &&
           !context.CmpInitializationError && !run->showCallbackRan) {
        const float dt = eng::Time::unscaledDeltaTime();
        if (run->waitForForm) {
            formWait += dt;
            if (formWait > limit) {
                run->loadTimedOut = true;
                ConsentLog::Log("CMP form load timed out.");
                context.CmpInitializationError = true;
                break;
            }
        }
        totalWait += dt;
        if (totalWait > FormWaitCapSeconds) {
            // Unlike a load time-out, the cap leaves CmpInitializationError alone, so it takes
            // this flag to keep an answer from being recorded below.
            capped = true;
            run->loadTimedOut = true; // a load answer after this is ignored
            ConsentLog::LogWarning(fmt::format("CMP form got no answer in {0} s; going on without it.",
                                               int(FormWaitCapSeconds)));
            break;
        }
        co_await eng::NextFrame{};
    }
    const bool stillRequired = !capped && !context.CmpInitializationError &&
                               context.CmpConsentStatus == UserConsentContext::CmpConsentRequired;
    if (stillRequired)
        ConsentLog::LogWarning(
            "Consent form closed, but the platform still reports consent status 2; no answer "
            "time recorded.");
    FirebaseConsentManager::ApplyConsentFromUmp();
    ConsentLog::Log("CMP consent is done.");
    // The answer time needs a form that closed without error and a status that moved away from
    // Required.
    if (!context.CmpInitializationError && !capped && !stillRequired) context.SetCmpAnswered();
}

ENG_REFLECT(CmpStep, BaseStep) {}

} // namespace game
