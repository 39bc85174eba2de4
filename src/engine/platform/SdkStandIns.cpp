#include "engine/platform/SdkStandIns.h"
#include "engine/platform/FileText.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/AppAnalyticsSdk.h"
#include "engine/platform/AppIdProvider.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/ConsentPlatformSdk.h"
#include "engine/platform/EngineConsentModule.h"
#include "engine/platform/MediationSdk.h"
#include "engine/platform/ProductAnalyticsSdk.h"
#include "engine/platform/SdkBehaviour_internal.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SocialSdk.h"
#include "engine/platform/TrackingAuthorization.h"

namespace eng {

void SdkStandIn::Record(const std::string& call, nlohmann::ordered_json args) const {
    _owner.Record(_name, call, std::move(args));
}

SdkStandIns::SdkStandIns(World& world)
    : WorldModule(ModuleRank::SdkStandIns)
    , _world(world)
    , _mainThread(std::this_thread::get_id())
    , _mediation(std::make_unique<MediationSdk>(*this))
    , _attribution(std::make_unique<AttributionSdk>(*this))
    , _productAnalytics(std::make_unique<ProductAnalyticsSdk>(*this))
    , _appAnalytics(std::make_unique<AppAnalyticsSdk>(*this))
    , _social(std::make_unique<SocialSdk>(*this))
    , _appIds(std::make_unique<AppIdProvider>(*this))
    , _consentPlatform(std::make_unique<ConsentPlatformSdk>(*this))
    , _engineConsent(std::make_unique<EngineConsentModule>(*this))
    , _tracking(std::make_unique<TrackingAuthorization>(*this)) {
    for (SdkStandIn* s : std::initializer_list<SdkStandIn*>{
             _mediation.get(), _attribution.get(), _productAnalytics.get(), _appAnalytics.get(),
             _social.get(), _appIds.get(), _consentPlatform.get(), _engineConsent.get(), _tracking.get()})
        RegisterName(s->Name(), *s);
    RegisterName(AppIdProvider::ClassName, *_appIds);
}

// Joins workers even if OnShutdown never ran: destroying a std::thread that is still joinable ends
// the process.
SdkStandIns::~SdkStandIns() { JoinWorkers(); }

SdkStandIns& SdkStandIns::Of(World& world) {
    if (auto* s = world.GetModule<SdkStandIns>()) return *s;
    return *world.AddModule<SdkStandIns>(world);
}

SdkStandIns& SdkStandIns::Current() {
    World* w = World::Current();
    if (!w) throw std::logic_error("The SDK stand-ins need a world");
    return Of(*w);
}

bool SdkStandIns::Configure(std::string_view jsonText, std::string& error) {
    error.clear();
    // The false argument turns off exceptions, so malformed text comes back as a discarded value
    // and is reported through `error`.
    auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "expected a JSON object with one member per SDK stand-in";
        return false;
    }
    // Members are applied one at a time, so those handled before a bad one stay applied when this
    // returns false.
    for (auto it = json.begin(); it != json.end(); ++it) {
        SdkStandIn* standIn = nullptr;
        // Comparing with s->Name() as well skips the additional names added through RegisterName.
        for (const auto& [name, s] : _names)
            if (name == it.key() && name == s->Name()) standIn = s;
        if (!standIn) {
            error = it.key() +
                    ": unknown member (the stand-ins are mediation, attribution, product_analytics, "
                    "app_analytics, social, app_id_provider, consent_platform, engine_consent, "
                    "tracking_authorization)";
            return false;
        }
        sdk_detail::BehaviourReader reader(*it, it.key(), error);
        if (!standIn->Configure(reader)) return false;
    }
    return true;
}

void SdkStandIns::RegisterName(std::string name, SdkStandIn& standIn) {
    // Names are not checked for duplicates. FindByName returns the first match, so an earlier
    // registration wins.
    _names.emplace_back(std::move(name), &standIn);
}

SdkStandIn* SdkStandIns::FindByName(std::string_view name) const {
    for (const auto& [n, s] : _names)
        if (n == name) return s;
    return nullptr;
}

void SdkStandIns::After(double seconds, std::function<void()> fn) {
    _world.AddRealtimeTimer(float(seconds), std::move(fn));
}

void SdkStandIns::OnWorkerThread(std::function<void()> fn) {
    // The lock covers the list, which JoinWorkers may be emptying on another thread.
    std::lock_guard lock(_workersMutex);
    _workers.emplace_back(std::move(fn));
}

double SdkStandIns::Now() const { return _world.GetClock().realtimeSinceStartup; }

void SdkStandIns::Record(const std::string& sdk, const std::string& call, nlohmann::ordered_json args) {
    // SdkEventLog::Record reads the current world's frame count, so it is run on the main thread.
    if (std::this_thread::get_id() == _mainThread) {
        SdkEventLog::Record(sdk, call, std::move(args));
        return;
    }
    // The strings are captured by copy because the caller's references may be gone when the task
    // runs. The lambda is mutable so that `args` can be moved out of it.
    _world.Post(
        [sdk, call, args = std::move(args)]() mutable { SdkEventLog::Record(sdk, call, std::move(args)); });
}

void SdkStandIns::OnShutdown() { JoinWorkers(); }

void SdkStandIns::JoinWorkers() {
    std::vector<std::thread> workers;
    {
        // The list is swapped out under the lock and joined outside it. Joining while holding the
        // lock would deadlock if a worker called OnWorkerThread. A second call finds only workers
        // added since the first.
        std::lock_guard lock(_workersMutex);
        workers.swap(_workers);
    }
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
}

bool ApplySdkFile(World& world, const std::string& path, std::string& error) {
    std::string text;
    if (!FileText::Read(path, text)) {
        error = "cannot read the SDK behaviour file " + path;
        return false;
    }
    if (SdkStandIns::Of(world).Configure(text, error)) return true;
    // The file is put in front of the reader's message, for example "--sdk run.json:
    // social.initDelay: expected seconds (a number, 0 or more)".
    error = "--sdk " + path + ": " + error;
    return false;
}

} // namespace eng
