/*
 * Passes tracking questions to the platform service and its answers to the caller's callback, with
 * the status converted.
 */
#include "game/consent/steps/ATTDialog.h"

#include "engine/platform/TrackingAuthorization.h"

namespace game {

namespace {
// Casts by number, so both enums must keep the same values.
ATTManagerAuthorizationStatus FromPlatform(eng::TrackingStatus status) {
    return static_cast<ATTManagerAuthorizationStatus>(static_cast<int>(status));
}
} // namespace

void ATTDialog::GetAttStatus(const StatusCallback& callback) {
    // The callback is captured by reference, so the answer must arrive before this call returns.
    eng::TrackingAuthorization::Get().GetAuthorizationStatus([&](eng::TrackingStatus status) {
        if (callback) callback(FromPlatform(status));
    });
}

void ATTDialog::CallATTrackingDialog(const StatusCallback& callback) {
    eng::TrackingAuthorization::Get().RequestAuthorization([&](eng::TrackingStatus status) {
        if (callback) callback(FromPlatform(status));
    });
}

void ATTDialog::OpenSettings() { eng::TrackingAuthorization::Get().OpenSettings(); }

void ATTDialog::ATTCompleteCallback(int status) {
    ATTManagerAuthorizationStatus mapped = status == 0 || status == 1 || status == 3
                                               ? static_cast<ATTManagerAuthorizationStatus>(status)
                                               : ATTManagerAuthorizationStatus::Denied;
    // Taken out and cleared before it is called, so a completion stored during the call is not
    // lost.
    StatusCallback completion = std::move(_completion);
    _completion = nullptr;
    if (completion) completion(mapped);
}

} // namespace game
