/*
 * Simulates an analytics SDK: calls are written to a record, and their outcomes follow settings
 * that Configure reads. CheckAndFixDependenciesAsync counts a waiting check and schedules its
 * answer through the owner; GetInstance throws until that count is back at zero and the start-up
 * time has passed. The count is atomic because an answer may arrive on a worker thread.
 */
#include "engine/platform/AppAnalyticsSdk.h"

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

namespace {
// Configure searches this list to turn a word back into a status, so a status missing here would
// leave dependencyStatus unchanged.
constexpr DependencyStatus AllStatuses[] = {DependencyStatus::Available,
                                            DependencyStatus::UnavailableDisabled,
                                            DependencyStatus::UnavailableInvalid,
                                            DependencyStatus::UnavailableMissing,
                                            DependencyStatus::UnavailablePermission,
                                            DependencyStatus::UnavailableUpdaterequired,
                                            DependencyStatus::UnavailableUpdating,
                                            DependencyStatus::UnavailableOther};

const char* ToString(ConsentType type) {
    switch (type) {
    case ConsentType::AnalyticsStorage:
        return "AnalyticsStorage";
    case ConsentType::AdStorage:
        return "AdStorage";
    case ConsentType::AdUserData:
        return "AdUserData";
    case ConsentType::AdPersonalization:
        return "AdPersonalization";
    }
    return "?";
}
} // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

AppAnalyticsSdk::AppAnalyticsSdk(SdkStandIns& owner)
    : SdkStandIn(owner, "app_analytics") {}

void AppAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) {
    Record("CheckAndFixDependenciesAsync");
    ++_checksWaiting;
    // Status and thread choice are read at call time, so changing the settings during the delay
    // does not alter an answer already on its way.
    DependencyStatus status = dependencyStatus;
    bool worker = answerOnWorker;
    Owner().After(answerDelay, [this, status, worker, onAnswer = std::move(onAnswer)] {
        auto answer = [this, status, onAnswer] {
            // Lowered before the callback runs, so onAnswer may itself call GetInstance: with one
            // check waiting, the count goes from 1 to 0 first. With two overlapping checks it only
            // falls to 1, and GetInstance still throws.
            --_checksWaiting;
            if (onAnswer) onAnswer(status);
        };
        if (worker)
            Owner().OnWorkerThread(answer);
        else
            answer();
    });
}

std::string AppAnalyticsSdk::DefaultInstance() {
    Record("DefaultInstance");
    return DefaultAppName;
}

std::string AppAnalyticsSdk::GetInstance(const std::string& name) {
    // Recorded before the test, so a refused attempt also shows in the record.
    Record("GetInstance", {{"name", name}});
    // With startingFor at 2, a call at 1.5 seconds throws and one at 2.0 passes, provided no check
    // is waiting.
    if (_checksWaiting > 0 || Owner().Now() < startingFor)
        throw InvalidOperationError(
            "The app analytics SDK is still starting: its dependency check has not ended");
    return name;
}

void AppAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // Starts as an explicit object so that an event without parameters is recorded as {} rather
    // than null. A repeated parameter name overwrites the earlier value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Record("LogEvent", {{"name", name}, {"parameters", std::move(params)}});
}

void AppAnalyticsSdk::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    for (const auto& [type, status] : consent)
        args[ToString(type)] = status == ConsentStatus::Granted ? "Granted" : "Denied";
    Record("SetConsent", std::move(args));
}

void AppAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    // Thrown before recording, so a refused call leaves no entry, unlike in GetInstance.
    if (!collectionSwitch) throw std::logic_error("The app analytics SDK has no analytics collection switch");
    Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

bool AppAnalyticsSdk::Configure(sdk_detail::BehaviourReader& r) {
    if (!r.Object({"present", "dependencyStatus", "answerDelay", "answerThread", "startingFor",
                   "collectionSwitch"}))
        return false;
    // The reader deals in words, so the enum and the bool start as their current names and are
    // converted back below.
    std::string status = ToString(dependencyStatus);
    std::string thread = answerOnWorker ? "worker" : "main";
    if (!r.Bool("present", present) || !r.Seconds("answerDelay", answerDelay) ||
        !r.Word("answerThread", thread, {"main", "worker"}) || !r.Seconds("startingFor", startingFor) ||
        !r.Bool("collectionSwitch", collectionSwitch) ||
        !r.Word("dependencyStatus", status,
                {"Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing",
                 "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating",
                 "UnavailableOther"}))
        return false;
    // Converted only once every read has succeeded; a failed read leaves these two settings as
    // they were.
    answerOnWorker = thread == "worker";
    for (DependencyStatus s : AllStatuses)
        if (status == ToString(s)) dependencyStatus = s;
    return true;
}

} // namespace eng
