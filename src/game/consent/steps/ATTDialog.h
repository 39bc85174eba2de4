#pragma once
// ATTDialog: the bridge to the platform's tracking-authorisation service
// (the tracking_authorization stand-in). On this platform both questions are
// answered at once, inside the call, with Authorised.

#include <functional>

#include "game/consent/steps/ATTManagerAuthorizationStatus.h"

namespace game {

class ATTDialog {
public:
    using StatusCallback = std::function<void(ATTManagerAuthorizationStatus)>;

    ATTDialog() = delete;

    static void GetAttStatus(const StatusCallback& callback);
    static void CallATTrackingDialog(const StatusCallback& callback);
    static void OpenSettings();
    // The native completion entry point: 0, 1 and 3 are that status, anything else Denied; calls the
    // stored completion once and clears it (nothing stores one on this platform).
    static void ATTCompleteCallback(int status);

private:
    static inline StatusCallback _completion;
};

} // namespace game
