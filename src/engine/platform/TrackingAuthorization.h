#pragma once
// Stand-in of the engine's tracking-authorisation bridge of the other mobile
// platform ("tracking_authorization" in the record). On this platform it
// answers at once, inside the call, with Authorised; tests may set any status.
// Opening the app's settings is only recorded.
//
// Behaviour ("tracking_authorization"):
//   status ("Authorised")   NotDetermined, Authorised, Denied or Restricted

#include <functional>

#include "engine/platform/SdkStandIns.h"

namespace eng {

// The numbers are the platform's own.
enum class TrackingStatus { NotDetermined = 0, Authorised = 1, Denied = 2, Restricted = 3 };
const char* ToString(TrackingStatus status);

class TrackingAuthorization : public SdkStandIn {
public:
    explicit TrackingAuthorization(SdkStandIns& owner);
    // The stand-in of the current world.
    static TrackingAuthorization& Get();

    // SDK calls (both answer at once)
    void GetAuthorizationStatus(const std::function<void(TrackingStatus)>& onStatus);
    void RequestAuthorization(const std::function<void(TrackingStatus)>& onStatus);
    void OpenSettings();

    // Simulation
    TrackingStatus status = TrackingStatus::Authorised;

    bool Configure(sdk_detail::BehaviourReader& reader) override;
};

} // namespace eng
