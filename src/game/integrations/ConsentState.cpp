#include "game/integrations/ConsentState.h"

#include <atomic>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/AttributionSdk.h"
#include "game/consent/UserConsentManager.h"

namespace game {
namespace {
std::atomic<bool> flowFinished{false};
const char* BoolText(bool value) { return value ? "True" : "False"; }
} // namespace

bool ConsentState::IsFlowFinished() { return flowFinished.load(); }

void ConsentState::SetFlowFinished(bool finished) { flowFinished.store(finished); }

void ConsentState::Subscribe() {}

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
