/*
 * Passes consent signals and the data-collection switch to an optional analytics SDK, holding
 * requests that come too early. Both kinds of request take the same path: Resolve finds the SDK,
 * IsDependencyCheckRunning probes it, and the request is applied or queued. Each kind has one
 * queue slot and one retry coroutine, which calls the same public method again after each wait
 * until the request is no longer queued. All of this state sits in one State object without locks,
 * so calls must stay on one thread.
 */
#include "game/integrations/FirebaseConsentManager.h"

#include <exception>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/platform/AppAnalyticsSdk.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/routine/Waits.h"
#include "game/consent/ConsentLog.h"
#include "game/integrations/SdkConsent.h"

namespace game {

namespace {

// The SDK's name among the stand-ins.
constexpr const char* SdkName = "app_analytics";
constexpr const char* Prefix = "[Firebase Consent Manager] ";

struct Signals {
    bool analyticsStorage = false;
    bool adStorage = false;
    bool adUserData = false;
    bool adPersonalization = false;
};

struct State {
    // The binding, resolved once it succeeds.
    bool bindingResolved = false;
    // Asked of the SDK on the first successful Resolve and reused until ResetForNewRun.
    bool hasCollectionSwitch = false;
    // The readiness probe, prepared once.
    bool probePrepared = false;
    // Once set, the probe reports "not running" for the rest of the run. Requests then go straight
    // to the SDK, whose InvalidOperationError still gets them queued.
    bool probeDisabled = false;
    std::string defaultAppName;
    // The latest request of each kind that found the SDK still starting.
    bool pendingConsent = false;
    // One slot, not a list: a newer request overwrites all four signals together.
    Signals pendingSignals;
    bool pendingCollection = false;
    bool pendingCollectionValue = false;
    // True while the coroutine of that kind is alive; queueing then only updates the slot and
    // starts no second loop.
    bool retryRunning = false;
    bool retryAnalyticsCollectionRunning = false;
};

State& S() {
    static State state;
    return state;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

void Log(const std::string& text) { ConsentLog::Log(Prefix + text); }
void LogWarning(const std::string& text) { ConsentLog::LogWarning(Prefix + text); }
void LogError(const std::string& text) { ConsentLog::LogError(Prefix + text); }

// Both callers wrap this in a try block, so a lookup that throws counts as no SDK.
eng::AppAnalyticsSdk* FindSdk() { return eng::SdkStandIns::Current().Find<eng::AppAnalyticsSdk>(SdkName); }

} // namespace

eng::AppAnalyticsSdk* FirebaseConsentManager::Resolve() {
    try {
        eng::AppAnalyticsSdk* sdk = FindSdk();
        if (!sdk) {
            LogWarning("The Firebase Analytics entry type was not found in the loaded modules.");
            return nullptr;
        }
        // The pointer is looked up on each call, but the switch is asked for once. If that
        // question throws, bindingResolved stays false and the next call asks again.
        if (!S().bindingResolved) {
            S().hasCollectionSwitch = sdk->HasAnalyticsCollectionSwitch();
            S().bindingResolved = true;
        }
        return sdk;
    } catch (const std::exception&) {
        LogError("Got exception while trying to find Firebase");
        return nullptr;
    }
}

bool FirebaseConsentManager::IsDependencyCheckRunning(eng::AppAnalyticsSdk& sdk) {
    State& s = S();
    if (!s.probePrepared) {
        // Set before the attempt, so a failed preparation is not repeated and its warning is
        // logged once per run.
        s.probePrepared = true;
        try {
            s.defaultAppName = sdk.DefaultInstance();
            if (s.defaultAppName.empty()) {
                s.probeDisabled = true;
                LogWarning("Firebase readiness check is disabled: the default app name is empty.");
            }
        } catch (const std::exception& e) {
            s.probeDisabled = true;
            LogWarning(std::string("Failed to prepare Firebase readiness check: ") + e.what());
        }
    }
    if (s.probeDisabled) return false;
    try {
        (void)sdk.GetInstance(s.defaultAppName);
    } catch (const eng::InvalidOperationError&) {
        // Only this error type means "still starting". Other exceptions count as ready, which lets
        // the real request go ahead and report its own failure.
        return true;
    } catch (const std::exception&) {}
    return false;
}

void FirebaseConsentManager::RegisterSdkConsent() {
    if (SdkConsent::IsRegistered(FirebaseSdk)) return;
    try {
        if (!FindSdk()) return;
    } catch (const std::exception&) {
        return;
    }
    // Reached only with the SDK found. Without it nothing is registered, so a later call can still
    // succeed.
    SdkConsent::Register(FirebaseSdk, &FirebaseConsentManager::SetAnalyticsCollectionEnabled);
}

void FirebaseConsentManager::SetConsent(bool granted) {
    SetConsentSignals(granted, granted, granted, granted);
}

void FirebaseConsentManager::SetConsentSignals(bool analyticsStorage, bool adStorage, bool adUserData,
                                               bool adPersonalization) {
    eng::AppAnalyticsSdk* sdk = Resolve();
    if (!sdk) {
        Log("Firebase not found!");
        return;
    }
    if (IsDependencyCheckRunning(*sdk)) {
        QueueConsent(analyticsStorage, adStorage, adUserData, adPersonalization);
        return;
    }
    try {
        auto status = [](bool granted) {
            return granted ? eng::ConsentStatus::Granted : eng::ConsentStatus::Denied;
        };
        sdk->SetConsent({{eng::ConsentType::AnalyticsStorage, status(analyticsStorage)},
                         {eng::ConsentType::AdStorage, status(adStorage)},
                         {eng::ConsentType::AdUserData, status(adUserData)},
                         {eng::ConsentType::AdPersonalization, status(adPersonalization)}});
        S().pendingConsent = false;
        Log(fmt::format(
            "Consent signals applied: analytics={0} adStorage={1} adUserData={2} adPersonalization={3}",
            BoolText(analyticsStorage), BoolText(adStorage), BoolText(adUserData),
            BoolText(adPersonalization)));
        // An unknown consent (never answered) keeps collecting.
        const bool collection = SdkConsent::Known() != std::optional<bool>(false);
        // Collection follows the answer stored in SdkConsent, not the four signals passed in. A
        // stored false turns it off; a stored true or no answer leaves it on, even when all four
        // signals are denied.
        if (S().hasCollectionSwitch) sdk->SetAnalyticsCollectionEnabled(collection);
        S().pendingCollection = false;
        Log(fmt::format("Analytics collection enabled: {0}", BoolText(collection)));
    } catch (const eng::InvalidOperationError&) {
        // The SDK can refuse although the probe let the request through, for instance when the
        // probe is disabled. Either SDK call above may end up here, so the retry repeats both the
        // signals and the collection switch.
        QueueConsent(analyticsStorage, adStorage, adUserData, adPersonalization);
    } catch (const std::exception& e) {
        LogError(fmt::format("Failed to set consent: {0}", e.what()));
    }
}

bool FirebaseConsentManager::SetAnalyticsCollectionEnabled(bool enabled) {
    eng::AppAnalyticsSdk* sdk = Resolve();
    if (!sdk) return false;
    if (IsDependencyCheckRunning(*sdk)) {
        QueueCollection(enabled);
        // False covers a queued request as well. The retry may still apply it later, and that
        // outcome reaches only the log, not this caller.
        return false;
    }
    if (!S().hasCollectionSwitch) {
        LogWarning("SetAnalyticsCollectionEnabled method not found.");
        return false;
    }
    try {
        sdk->SetAnalyticsCollectionEnabled(enabled);
        S().pendingCollection = false;
        Log(fmt::format("Analytics collection enabled: {0}", BoolText(enabled)));
        return true;
    } catch (const eng::InvalidOperationError&) {
        QueueCollection(enabled);
    } catch (const std::exception& e) {
        LogError(fmt::format("Failed to set analytics collection: {0}", e.what()));
    }
    return false;
}

void FirebaseConsentManager::QueueConsent(bool analyticsStorage, bool adStorage, bool adUserData,
                                          bool adPersonalization) {
    State& s = S();
    s.pendingConsent = true;
    s.pendingSignals = {analyticsStorage, adStorage, adUserData, adPersonalization};
    LogWarning("Firebase not yet initialized. Will retry automatically.");
    // RetryConsent calls SetConsentSignals, which can come back here while retryRunning is still
    // true. The check stops the loop from starting another one inside itself; the pendingConsent
    // set above is enough to keep it going.
    if (!s.retryRunning) RetryConsent();
}

void FirebaseConsentManager::QueueCollection(bool enabled) {
    State& s = S();
    s.pendingCollection = true;
    s.pendingCollectionValue = enabled;
    LogWarning(fmt::format("Firebase not yet initialized. Will retry setting analytics collection to {0}.",
                           BoolText(enabled)));
    if (!s.retryAnalyticsCollectionRunning) RetryAnalyticsCollection();
}

eng::Task<void> FirebaseConsentManager::RetryConsent() {
    State& s = S();
    s.retryRunning = true;
    for (int attempts = 0; s.pendingConsent; ++attempts) {
        // Attempts 0 to 59 each wait one second and try once; at 60, with the request still
        // queued, it is dropped. A newer request queued meanwhile does not restart the count, so
        // it gets only the attempts that are left.
        if (attempts >= MaxRetryAttempts) {
            s.pendingConsent = false;
            LogWarning("Gave up waiting for Firebase after 60s.");
            break;
        }
        co_await eng::WaitForSecondsRealtime(1.0f);
        // Must be cleared before the call, not after it: when the SDK is still starting,
        // QueueConsent sets it again, and clearing it afterwards would end the loop with the
        // request lost.
        s.pendingConsent = false;
        const Signals signals = s.pendingSignals;
        Log("Applying pending consent after Firebase init.");
        SetConsentSignals(signals.analyticsStorage, signals.adStorage, signals.adUserData,
                          signals.adPersonalization);
    }
    // Lets the next early request start a fresh coroutine with a full set of attempts.
    s.retryRunning = false;
}

// Works like RetryConsent but on its own slot and flag, so the two kinds wait and give up
// independently.
eng::Task<void> FirebaseConsentManager::RetryAnalyticsCollection() {
    State& s = S();
    s.retryAnalyticsCollectionRunning = true;
    for (int attempts = 0; s.pendingCollection; ++attempts) {
        if (attempts >= MaxRetryAttempts) {
            s.pendingCollection = false;
            LogWarning("Gave up waiting for Firebase to set analytics collection after 60s.");
            break;
        }
        co_await eng::WaitForSecondsRealtime(1.0f);
        s.pendingCollection = false;
        // The returned value is not needed: if the switch has to wait again, QueueCollection has
        // set pendingCollection, and the loop condition sees that.
        SetAnalyticsCollectionEnabled(s.pendingCollectionValue);
    }
    s.retryAnalyticsCollectionRunning = false;
}

void FirebaseConsentManager::ApplyConsentFromUmp() {
    const std::string purposes = ReadSharedPreference(PurposeConsentsKey, "");
    // An empty stored text and a failed read look the same here, and both leave the SDK's signals
    // as they were.
    if (purposes.empty()) {
        Log("IABTCF_PurposeConsents is empty, skipping consent apply.");
        return;
    }
    const bool purpose1 = purposes[0] == '1';
    // Purposes are counted from 1 and characters from 0, so purpose 4 is at index 3. The size
    // check makes a shorter text count as not granted.
    const bool purpose4 = purposes.size() >= 4 && purposes[3] == '1';
    Log(fmt::format("IABTCF_PurposeConsents: {0}, purpose1={1}, purpose4={2}", purposes, BoolText(purpose1),
                    BoolText(purpose4)));
    // Personalisation needs both purposes, the other three signals only purpose 1. "1001" grants
    // all four, "1000" grants all but personalisation, and "0001" denies all four.
    SetConsentSignals(purpose1, purpose1, purpose1, purpose1 && purpose4);
}

std::string FirebaseConsentManager::ReadSharedPreference(std::string_view key, std::string_view fallback) {
    try {
        return eng::PlatformSharedPrefs::GetString(key, fallback);
    } catch (const std::exception& e) {
        LogError(fmt::format("Failed to read {0} from Android SharedPreferences: {1}", key, e.what()));
    }
    return std::string(fallback);
}

// Assigns into the same static object, so State references already taken stay valid and see the
// cleared values.
void FirebaseConsentManager::ResetForNewRun() { S() = State{}; }

} // namespace game
