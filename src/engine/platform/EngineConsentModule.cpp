#include "engine/platform/EngineConsentModule.h"

#include <stdexcept>

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

const char* ToString(ConsentIntent intent) {
    switch (intent) {
    case ConsentIntent::Unknown:
        return "Unknown";
    case ConsentIntent::Granted:
        return "Granted";
    case ConsentIntent::Denied:
        return "Denied";
    }
    return "Unknown";
}

EngineConsentModule::EngineConsentModule(SdkStandIns& owner)
    : SdkStandIn(owner, "engine_consent") {}

EngineConsentModule& EngineConsentModule::Get() { return SdkStandIns::Current().EngineConsent(); }

void EngineConsentModule::SetConsentState(const EngineConsentState& state) {
    Record("SetConsentState",
           {{"adsIntent", ToString(state.adsIntent)}, {"analyticsIntent", ToString(state.analyticsIntent)}});
    // Comes after Record and before the assignment, so a failing call still shows in the record
    // while GetConsentState keeps the earlier intents.
    if (!throws.empty()) throw std::runtime_error(throws);
    _state = state;
}

bool EngineConsentModule::Configure(sdk_detail::BehaviourReader& r) {
    return r.Object({"throws"}) && r.String("throws", throws);
}

} // namespace eng
