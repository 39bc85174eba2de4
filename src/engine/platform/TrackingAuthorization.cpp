/*
 * Answers tracking queries from one stored status: a call is first written to the record, then its
 * callback gets the current value before the call returns. Configure replaces that status from a
 * behaviour description. It works with the names ToString gives, so the enum, the status table,
 * ToString and the accepted words must be changed together.
 */
#include "engine/platform/TrackingAuthorization.h"

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

namespace {
constexpr TrackingStatus AllStatuses[] = {TrackingStatus::NotDetermined, TrackingStatus::Authorised,
                                          TrackingStatus::Denied, TrackingStatus::Restricted};
}

const char* ToString(TrackingStatus status) {
    switch (status) {
    case TrackingStatus::NotDetermined:
        return "NotDetermined";
    case TrackingStatus::Authorised:
        return "Authorised";
    case TrackingStatus::Denied:
        return "Denied";
    case TrackingStatus::Restricted:
        return "Restricted";
    }
    // Reached only by a value outside the four named ones, such as one cast from an integer.
    return "NotDetermined";
}

TrackingAuthorization::TrackingAuthorization(SdkStandIns& owner)
    : SdkStandIn(owner, "tracking_authorization") {}

TrackingAuthorization& TrackingAuthorization::Get() { return SdkStandIns::Current().Tracking(); }

void TrackingAuthorization::GetAuthorizationStatus(const std::function<void(TrackingStatus)>& onStatus) {
    Record("GetAuthorizationStatus", {{"status", ToString(status)}});
    if (onStatus) onStatus(status);
}

// Asking changes nothing: a request made while the status is NotDetermined answers NotDetermined.
void TrackingAuthorization::RequestAuthorization(const std::function<void(TrackingStatus)>& onStatus) {
    Record("RequestAuthorization", {{"status", ToString(status)}});
    if (onStatus) onStatus(status);
}

void TrackingAuthorization::OpenSettings() { Record("OpenSettings"); }

bool TrackingAuthorization::Configure(sdk_detail::BehaviourReader& r) {
    std::string name = ToString(status);
    // A failed check returns before status is written, so the old one stays in force.
    if (!r.Object({"status"}) ||
        !r.Word("status", name, {"NotDetermined", "Authorised", "Denied", "Restricted"}))
        return false;
    // Turns the word back into its enum value by comparing names.
    for (TrackingStatus s : AllStatuses)
        if (name == ToString(s)) status = s;
    return true;
}

} // namespace eng
