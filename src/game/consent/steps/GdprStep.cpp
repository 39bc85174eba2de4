/*
 * Logs and carries out the decision that ConsentDecision makes from the configuration, country,
 * stored state and accepted version. Skip changes nothing, AutoGrant records the required version
 * at once, and ShowWindow suspends the step until the manager's window closes.
 */
#include "game/consent/steps/GdprStep.h"

#include <fmt/format.h>

#include "game/consent/ConsentDecision.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentManager.h"

namespace game {

eng::Task<void> GdprStep::DoStep(UserConsentSettings&, UserConsentLocalization&,
                                 UserConsentContext& context) {
    const int required = context.Config().termsPrivacyVersion;
    const GdprConsentState state = context.GdprState();
    const int accepted = context.GdprAcceptedVersion();
    const GdprAction action = ConsentDecision::Gdpr(context.Config(), context.CountryCode, state, accepted);
    ConsentLog::Log(
        fmt::format("Gdpr step started: state {0}, accepted version {1}, ", ToString(state), accepted) +
        fmt::format("required version {0}, decision {1}", required, ToString(action)));
    switch (action) {
    case GdprAction::Skip:
        ConsentLog::Log("GDPR window is not needed, skip the step.");
        co_return;
    case GdprAction::AutoGrant:
        ConsentLog::Log("GDPR window is off for this country, consent is granted without it.");
        context.SetGdprAutoGranted(required);
        co_return;
    case GdprAction::ShowWindow:
        break;
    }
    // Marked before the window opens, so it holds even when the player closes it without
    // accepting.
    context.SetGdprShownThisTime();
    ConsentLog::Log("Custom GDPR window flow: showing the consent window.");
    UserConsentManager* manager = UserConsentManager::Instance();
    co_await manager->ShowGdprWindow(false, "");
    // Read only after the await, as it reports on the window just closed. An acceptance is not
    // stored here; this step only logs a refusal.
    if (!manager->LastGdprWindowAccepted)
        ConsentLog::Log("GDPR window was closed without acceptance; consent not recorded.");
}

void GdprStep::ShowNativeDialog() { ConsentLog::LogError("This cannot be called on Android!"); }

ENG_REFLECT(GdprStep, BaseStep) {}

} // namespace game
