#pragma once
// Stand-in of the engine's consent module ("engine_consent" in the record):
// the end user's two consent intents, ads and analytics, each granted or
// denied (unknown until set).
//
// Behaviour ("engine_consent"):
//   throws ("")   not empty: SetConsentState throws std::runtime_error with this message

#include <string>

#include "engine/platform/SdkStandIns.h"

namespace eng {

enum class ConsentIntent { Unknown, Granted, Denied };
const char* ToString(ConsentIntent intent);

struct EngineConsentState {
    ConsentIntent adsIntent = ConsentIntent::Unknown;
    ConsentIntent analyticsIntent = ConsentIntent::Unknown;
};

class EngineConsentModule : public SdkStandIn {
public:
    explicit EngineConsentModule(SdkStandIns& owner);
    // The stand-in of the current world.
    static EngineConsentModule& Get();

    // SDK calls
    void SetConsentState(const EngineConsentState& state);
    // The intents last set.
    EngineConsentState GetConsentState() const { return _state; }

    // Simulation
    std::string throws;

    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    EngineConsentState _state;
};

} // namespace eng
