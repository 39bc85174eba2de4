#pragma once
// FirebaseConsentManager: carries consent to the app analytics SDK, which the
// game does not own: it registers the SDK's consent integration, sets the
// SDK's four consent signals (from the consent platform's stored purpose
// consents, or all at once) and switches its data collection. The SDK is
// optional and found by name among the SDK stand-ins; while it is still
// starting, requests are queued (the latest of each kind wins) and retried
// once a second, 60 times at most. Nothing here throws; every line goes
// through the consent log. Process-wide; main thread only.

#include <string_view>

#include "engine/routine/Task.h"

namespace eng {
class AppAnalyticsSdk;
}

namespace game {

class FirebaseConsentManager {
public:
    // The name of the SDK's consent integration.
    static constexpr const char* FirebaseSdk = "Firebase Analytics";
    static constexpr int MaxRetryAttempts = 60;
    // The IAB TCF purpose consents in the platform's default shared preferences.
    static constexpr std::string_view PurposeConsentsKey = "IABTCF_PurposeConsents";

    FirebaseConsentManager() = delete;

    // Registers the SDK's integration (its collection switch) once, when the SDK is part of the run.
    static void RegisterSdkConsent();
    // All four consent signals set to `granted`.
    static void SetConsent(bool granted);
    // The four signals from the stored purpose consents (purposes 1 and 4).
    static void ApplyConsentFromUmp();
    // The integration's apply function: switches the SDK's data collection; true when it was switched.
    static bool SetAnalyticsCollectionEnabled(bool enabled);
    static void SetConsentSignals(bool analyticsStorage, bool adStorage, bool adUserData,
                                  bool adPersonalization);

    // Forgets the binding, the readiness probe and anything queued (a new run in the same process, as in
    // tests).
    static void ResetForNewRun();

private:
    // The SDK when it is part of this run; logs why it is not.
    static eng::AppAnalyticsSdk* Resolve();
    // True while the SDK's start-up dependency check is still running.
    static bool IsDependencyCheckRunning(eng::AppAnalyticsSdk& sdk);
    static void QueueConsent(bool analyticsStorage, bool adStorage, bool adUserData, bool adPersonalization);
    static void QueueCollection(bool enabled);
    static eng::Task<void> RetryConsent();
    static eng::Task<void> RetryAnalyticsCollection();
    // The platform's default shared preferences' text under `key`, or `fallback`.
    static std::string ReadSharedPreference(std::string_view key, std::string_view fallback);
};

} // namespace game
