#pragma once
// The SDK stand-ins of a world: ad mediation, attribution, product analytics,
// app analytics, social, the app-id provider, the consent-management platform,
// the engine's consent module and the tracking-authorisation bridge. The game calls them as it
// would call the SDKs; each records every call in the SDK record (--events,
// SdkEventLog) and answers as its behaviour says. A behaviour comes from
// `--sdk FILE` (one member per stand-in, named as in the record) or from
// tests; every member is optional and so is each field in it:
//
//   {"mediation":        {"initializes": true, "initDelay": 0, "countryCode": "US",
//                         "loads": [{"delay": 1, "error": {"code": "NoFill", "message": "No fill"}}],
//                         "shows": [{"events": ["displayed", "revenue", "reward", "hidden"], "interval": 1,
//                                    "revenue": 0.01, "network": "AppLovin", "format": "REWARDED"}]},
//    "attribution":      {},
//    "product_analytics":{},
//    "app_analytics":    {"present": true, "dependencyStatus": "Available", "answerDelay": 0.1,
//                         "answerThread": "main", "startingFor": 0, "collectionSwitch": true},
//    "social":           {"state": "initializing", "initDelay": 0.1, "hideAt": [5], "showAt": [8]},
//    "app_id_provider":  {"present": true,
//                         "answers": [{"id": "...", "delay": 0.05, "thread": "worker", "then": {"error":
//                         "x"}}]},
//    "consent_platform": {"status": "Unknown", "privacyOptions": "NotRequired",
//                         "updates": [{"delay": 0.1, "status": "Required"}], "loads": [{"delay": 0.1}],
//                         "shows": [{"delay": 1, "status": "Obtained", "purposes": "1111"}],
//                         "privacyForms": [{"delay": 0.5}]},
//    "engine_consent":   {"throws": ""},
//    "tracking_authorization": {"status": "Authorised"}}
//
// Lists of per-request outcomes are used in turn, the last one repeating. Each
// stand-in's header lists its fields. Delays are seconds of the run's unscaled
// clock, so headless runs repeat exactly; answers "from a worker thread" come
// from a thread of their own (joined when the world shuts down).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/WorldModule.h"

namespace eng {

class World;
class MediationSdk;
class AttributionSdk;
class ProductAnalyticsSdk;
class AppAnalyticsSdk;
class SocialSdk;
class AppIdProvider;
class ConsentPlatformSdk;
class EngineConsentModule;
class TrackingAuthorization;
class SdkStandIns;

namespace sdk_detail {
class BehaviourReader;
}

// What every stand-in shares: its name in the record and its owner.
class SdkStandIn {
public:
    SdkStandIn(SdkStandIns& owner, std::string name)
        : _owner(owner)
        , _name(std::move(name)) {}
    virtual ~SdkStandIn() = default;

    // The stand-in's name in the record and in the behaviour ("mediation").
    const std::string& Name() const { return _name; }
    // False when the behaviour says the SDK is not part of this run (found by name as absent).
    virtual bool IsPresent() const { return true; }
    // Reads this stand-in's member of the behaviour; false with the error set.
    virtual bool Configure(sdk_detail::BehaviourReader& reader) = 0;

protected:
    SdkStandIns& Owner() const { return _owner; }
    void Record(const std::string& call,
                nlohmann::ordered_json args = nlohmann::ordered_json::object()) const;

private:
    SdkStandIns& _owner;
    std::string _name;
};

class SdkStandIns : public WorldModule {
public:
    explicit SdkStandIns(World& world);
    ~SdkStandIns() override;

    // The stand-ins of a world (added on first use), and of the current world (std::logic_error without one).
    static SdkStandIns& Of(World& world);
    static SdkStandIns& Current();

    // Behaviour
    // Applies a behaviour text (the form above); false, with the bad member named in `error`.
    bool Configure(std::string_view jsonText, std::string& error);

    // The stand-ins
    MediationSdk& Mediation() { return *_mediation; }
    AttributionSdk& Attribution() { return *_attribution; }
    ProductAnalyticsSdk& ProductAnalytics() { return *_productAnalytics; }
    AppAnalyticsSdk& AppAnalytics() { return *_appAnalytics; }
    SocialSdk& Social() { return *_social; }
    AppIdProvider& AppIds() { return *_appIds; }
    ConsentPlatformSdk& ConsentPlatform() { return *_consentPlatform; }
    EngineConsentModule& EngineConsent() { return *_engineConsent; }
    TrackingAuthorization& Tracking() { return *_tracking; }
    // The stand-in registered under `name` (its record name, or the class name it answers to),
    // when it is present in this run and of type T; nullptr otherwise.
    template <class T>
    T* Find(std::string_view name) const {
        SdkStandIn* s = FindByName(name);
        return s && s->IsPresent() ? dynamic_cast<T*>(s) : nullptr;
    }
    // Another name a stand-in answers to in Find.
    void RegisterName(std::string name, SdkStandIn& standIn);

    // The run's clock and threads
    // Runs fn on the main thread once `seconds` of the run's unscaled clock have passed.
    void After(double seconds, std::function<void()> fn);
    // Runs fn now on a worker thread of its own.
    void OnWorkerThread(std::function<void()> fn);
    // Unscaled seconds since the run started.
    double Now() const;
    World& GetWorld() const { return _world; }

    // Records a call; from a worker thread it is recorded at the start of the next frame.
    void Record(const std::string& sdk, const std::string& call, nlohmann::ordered_json args);

    void OnShutdown() override;

private:
    SdkStandIn* FindByName(std::string_view name) const;
    void JoinWorkers();

    World& _world;
    std::thread::id _mainThread;
    std::unique_ptr<MediationSdk> _mediation;
    std::unique_ptr<AttributionSdk> _attribution;
    std::unique_ptr<ProductAnalyticsSdk> _productAnalytics;
    std::unique_ptr<AppAnalyticsSdk> _appAnalytics;
    std::unique_ptr<SocialSdk> _social;
    std::unique_ptr<AppIdProvider> _appIds;
    std::unique_ptr<ConsentPlatformSdk> _consentPlatform;
    std::unique_ptr<EngineConsentModule> _engineConsent;
    std::unique_ptr<TrackingAuthorization> _tracking;
    std::vector<std::pair<std::string, SdkStandIn*>> _names;
    std::mutex _workersMutex;
    std::vector<std::thread> _workers;
};

// Reads `--sdk FILE` into the world's stand-ins; false with a message naming the file and the bad member.
bool ApplySdkFile(World& world, const std::string& path, std::string& error);

} // namespace eng
