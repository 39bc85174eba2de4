/*
 * Pushes the stored GDPR consent to the SDKs and keeps the flag that says the start-up flow is
 * over. Subscribe connects OnConsentChanged to the consent manager, and from then on a change
 * reaches mediation, attribution and product analytics in turn. ApplyAppsFlyerBeforeStart serves
 * AppsFlyerWrapper::Init instead. The consent value itself is not held here; HasConsent asks the
 * manager each time.
 */
#include "game/integrations/ConsentState.h"

#include <atomic>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/MediationSdk.h"
#include "engine/platform/ProductAnalyticsSdk.h"
#include "game/consent/UserConsentManager.h"

namespace game {
namespace {
// Set on the main thread; the flag may be read anywhere.
std::atomic<bool> isFlowFinished{false};
bool isSubscribed = false;
const char* BoolText(bool value) { return value ? "True" : "False"; }
} // namespace

bool ConsentState::IsFlowFinished() { return isFlowFinished; }

void ConsentState::SetFlowFinished() {
    // Raised first, so code that polls the flag may see the flow as finished before product
    // analytics has been switched below.
    isFlowFinished = true;
    UserConsentManager* manager = UserConsentManager::Instance();
    const bool consent = HasConsent();
    eng::Log::Info(fmt::format("[Consent] flow finished, consent={0}, revoked={1}", BoolText(consent),
                               BoolText(manager->IsGdprConsentRevoked())));
    ApplyAppMetrica(consent);
}

// Unlike SetFlowFinished, this leaves the product analytics data sending as it was.
void ConsentState::SkipFlow() { isFlowFinished = true; }

void ConsentState::ResetForTests() {
    isFlowFinished = false;
    isSubscribed = false;
}

void ConsentState::Subscribe() {
    if (isSubscribed) return;
    // Set once and checked above, so a repeated call cannot add a second handler that would apply
    // each change twice.
    isSubscribed = true;
    UserConsentManager::Instance()->SubscribeGdprConsentChanged(&ConsentState::OnConsentChanged);
}

void ConsentState::OnConsentChanged(bool consent) {
    eng::Log::Info(fmt::format("[Consent] changed: {0}", BoolText(consent)));
    eng::MediationSdk::Get().SetHasUserConsent(consent);
    eng::AttributionSdk& attribution = eng::AttributionSdk::Get();
    // The stop is lifted before the start: consent=true gives StopSdk(false) and then StartSdk(),
    // while consent=false gives StopSdk(true) alone.
    attribution.StopSdk(!consent);
    if (consent) attribution.StartSdk();
    ApplyAppMetrica(consent);
}

void ConsentState::ApplyAppMetrica(bool consent) {
    eng::ProductAnalyticsSdk::Get().SetDataSendingEnabled(consent);
}

bool ConsentState::HasConsent() { return UserConsentManager::Instance()->GdprConsent(); }

bool ConsentState::IsRevokedSaved() {
    try {
        return UserConsentManager::Instance()->IsGdprConsentRevoked();
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("[Consent] can't read ZRT state: ") + e.what());
        return false;
    }
}

void ConsentState::ApplyAppsFlyerBeforeStart() {
    const bool stop = !HasConsent();
    eng::AttributionSdk::Get().StopSdk(stop);
    eng::Log::Info(fmt::format("[Consent] AppsFlyer stopSDK({0})", BoolText(stop)));
}

} // namespace game
