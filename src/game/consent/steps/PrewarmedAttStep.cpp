/*
 * Asks the ATT bridge for the current status, waits for its callback, and then picks one of three
 * ends: nothing, the base AttStep, or the application settings. Prewarm returns false when there
 * is nothing to ask and leaves the status in _attConsent for DoStep to branch on.
 */
#include "game/consent/steps/PrewarmedAttStep.h"

#include <fmt/format.h>
#include <memory>

#include "engine/routine/Waits.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/steps/ATTDialog.h"

namespace game {

eng::Task<bool> PrewarmedAttStep::Prewarm(UserConsentContext& context) {
    _attConsent = ATTManagerAuthorizationStatus::NotDetermined;
    auto received = std::make_shared<bool>(false);
    ATTDialog::GetAttStatus([this, received](ATTManagerAuthorizationStatus status) {
        _attConsent = status;
        *received = true;
    });
    ConsentLog::Log("ATT Step: get att status...");
    // No time limit applies here: the step goes on only once the callback has run, whether that
    // happens inside GetAttStatus or frames later.
    while (!*received)
        co_await eng::NextFrame{};
    ConsentLog::Log(fmt::format("ATT Step: status received: {0}", ToString(_attConsent)));
    if (_attConsent == ATTManagerAuthorizationStatus::Authorised ||
        _attConsent == ATTManagerAuthorizationStatus::Restricted) {
        ConsentLog::Log("ATT Step: skip step!");
        ConsentLog::Log("ATT Step: prewarm window skipped, since ATT is provided.");
        co_return false;
    }
    // Denied without an answer ever recorded is taken as a block at system level, so asking is
    // pointless; Denied after an answer goes on to open the settings.
    if (_attConsent == ATTManagerAuthorizationStatus::Denied && !context.AttEverAnswered()) {
        ConsentLog::Log("ATT Step: skip step!");
        ConsentLog::Log("ATT Step: prewarm window skipped, since ATT is forbidden on system level.");
        co_return false;
    }
    ConsentLog::Log("Fake prewarm");
    co_return true;
}

eng::Task<void> PrewarmedAttStep::DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                                         UserConsentContext& context) {
    if (!co_await Prewarm(context)) {
        ConsentLog::Log("Prewarm returned false");
        co_return;
    }
    if (_attConsent == ATTManagerAuthorizationStatus::NotDetermined) {
        co_await AttStep::DoStep(settings, localization, context);
        context.SetAttAnswered();
    } else if (_attConsent == ATTManagerAuthorizationStatus::Denied) {
        ConsentLog::Log("ATT Step: open application settings");
        ATTDialog::OpenSettings();
    }
}

ENG_REFLECT(PrewarmedAttStep, AttStep) {}

} // namespace game
