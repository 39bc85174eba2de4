/*
 * Settles the consent status that the CMP step waits for. Three paths exist: GPP mode and regions
 * without a consent requirement set NotRequired and the Firebase signals directly, while the rest
 * ask the platform and poll the context until OnConsentInfoUpdated writes a status or an error.
 * Outside GPP mode, a form shown earlier then overrides the result with Obtained.
 */
#include "game/consent/steps/InitStep.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/routine/Waits.h"
#include "game/consent/ConsentDecision.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/UserConsentContext.h"
#include "game/integrations/FirebaseConsentManager.h"

namespace game {

eng::Task<void> InitStep::DoStep(UserConsentSettings&, UserConsentLocalization&,
                                 UserConsentContext& context) {
    _context = &context;
    // Cleared for each run, because a leftover value would make the callback ignore a valid
    // answer.
    _timedOut = false;
    context.SaveVersionOfZrtAsCurrent();
    const bool cmp = ConsentDecision::Cmp(context.Config(), context.CountryCode);

    if (context.IsGpp) {
        ConsentLog::Log(std::string("GPP mode: skipping CMP initialization, ") +
                        (cmp ? "denying" : "granting") + " Firebase consent signals for region " +
                        context.CountryCode + ", enabling analytics collection.");
        context.CmpConsentStatus = UserConsentContext::CmpConsentNotRequired;
        FirebaseConsentManager::SetConsent(!cmp);
    } else if (!cmp && !context.CmpEverShown()) {
        ConsentLog::Log("Module decided, that CMP not required! Region is: " + context.CountryCode);
        context.CmpConsentStatus = UserConsentContext::CmpConsentNotRequired;
        FirebaseConsentManager::SetConsent(true);
    } else {
        // The callback captures this step, so the step must stay alive until the platform answers,
        // even after a time-out.
        eng::ConsentPlatformSdk::Get().RequestConsentInfoUpdate(
            eng::ConsentRequestParameters{},
            [this](std::optional<eng::ConsentFormError> error) { OnConsentInfoUpdated(error); });
        const float timeout = context.Config().timeouts.value_or(Timeouts{}).UmpInit();
        float waited = 0;
        while (context.CmpConsentStatus == UserConsentContext::CmpConsentUnknown &&
               !context.CmpInitializationError) {
            waited += eng::Time::unscaledDeltaTime();
            if (waited > timeout) {
                // Makes a late answer return early, so it cannot change a status the flow has
                // already acted on.
                _timedOut = true;
                ConsentLog::LogError("Init step timed out waiting for Google UMP response.");
                context.CmpInitializationError = true;
                break;
            }
            co_await eng::NextFrame{};
        }
    }

    // After an error or a time-out too: a recent answer stands.
    if (!context.IsGpp && context.CmpEverShown()) {
        ConsentLog::Log("CMP was shown once, so we'll skip showing cmp!");
        // Obtained makes CmpStep skip its form; if an error was set too, that step takes its
        // stored-consent path instead.
        context.CmpConsentStatus = UserConsentContext::CmpConsentObtained;
        FirebaseConsentManager::ApplyConsentFromUmp();
    }
}

void InitStep::OnConsentInfoUpdated(const std::optional<eng::ConsentFormError>& error) {
    if (_timedOut) {
        ConsentLog::Log("Google UMP responded after timeout, ignoring.");
        return;
    }
    if (!_context) return;
    if (error) {
        ConsentLog::Log("Error updating consent information: " + error->message);
        _context->CmpInitializationError = true;
        return;
    }
    eng::ConsentPlatformStatus status = eng::ConsentPlatformSdk::Get().GetConsentStatus();
    // The platform was asked only because the configuration requires the CMP or a form was shown
    // before, so NotRequired and Obtained both become Required to bring the form up. For an
    // earlier form, DoStep then replaces this with Obtained.
    if (status == eng::ConsentPlatformStatus::NotRequired || status == eng::ConsentPlatformStatus::Obtained) {
        ConsentLog::Log("Force init CMP, since region is not EU&UK but require CMP in setup.");
        ConsentLog::Log(fmt::format("Result from provider is {0}", eng::ToString(status)));
        _context->CmpConsentStatus = UserConsentContext::CmpConsentRequired;
        return;
    }
    // The cast relies on the CmpConsent constants sharing the platform enum's numbers.
    _context->CmpConsentStatus = static_cast<int>(status);
    ConsentLog::Log(std::string("CMP consent status received from provider: ") + eng::ToString(status));
}

ENG_REFLECT(InitStep, BaseStep) {}

} // namespace game
