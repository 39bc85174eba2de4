#pragma once
// Stand-in of the app analytics SDK ("app_analytics" in the record): the
// start-up dependency check, the app instance, events with named parameters,
// consent signals and the collection switch. The SDK is optional: code finds
// it by name (SdkStandIns::Find<AppAnalyticsSdk>("app_analytics")) and gets
// nothing when the behaviour says it is absent.
//
// Behaviour ("app_analytics"):
//   present (true)                  false: not part of this run
//   dependencyStatus ("Available")  the dependency check's answer (a DependencyStatus name)
//   answerDelay (0.1)               seconds until the check answers
//   answerThread ("main")           "worker": the answer comes from a worker thread
//   startingFor (0)                 seconds of the run during which the SDK is still starting; while
//                                   it is, or while a dependency check waits for its answer,
//                                   GetInstance throws InvalidOperationError
//   collectionSwitch (true)         false: the SDK has no analytics collection switch

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/SdkStandIns.h"

namespace eng {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* ToString(DependencyStatus status);

enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

// Thrown by calls the SDK cannot take yet (while it starts).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class AppAnalyticsSdk : public SdkStandIn {
public:
    // Predefined event names
    static constexpr const char* EventPurchase = "purchase";
    static constexpr const char* EventAdImpression = "ad_impression";
    static constexpr const char* DefaultAppName = "[DEFAULT]";

    explicit AppAnalyticsSdk(SdkStandIns& owner);

    // SDK calls
    // Asks for the dependency check; onAnswer gets the status later (maybe on a worker thread).
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer);
    // The default app instance's name (any thread).
    std::string DefaultInstance();
    // The app instance of that name; throws InvalidOperationError while the SDK is starting.
    std::string GetInstance(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
    bool HasAnalyticsCollectionSwitch() const { return collectionSwitch; }
    // Only when HasAnalyticsCollectionSwitch (std::logic_error otherwise).
    void SetAnalyticsCollectionEnabled(bool enabled);

    // Simulation
    bool present = true;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double answerDelay = 0.1;
    bool answerOnWorker = false;
    double startingFor = 0.0;
    bool collectionSwitch = true;

    bool IsPresent() const override { return present; }
    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    std::atomic<int> _checksWaiting{0};
};

} // namespace eng
