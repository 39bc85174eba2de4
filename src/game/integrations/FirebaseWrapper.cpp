/*
 * Checks the app analytics SDK's dependencies at start-up and sends revenue events once they are
 * available. Awake admits one instance and calls Init, whose callback raises the atomic _isInit.
 * The two event methods test that flag through CanSend, so an impression that comes before it is
 * set is dropped, not kept for later.
 */
#include "game/integrations/FirebaseWrapper.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppAnalyticsSdk.h"

namespace game {

namespace {
constexpr const char* SdkName = "app_analytics";
// Looked up on each use; the callers check for nullptr, which means the SDK is not part of the
// run.
eng::AppAnalyticsSdk* Sdk() { return eng::SdkStandIns::Current().Find<eng::AppAnalyticsSdk>(SdkName); }
} // namespace

eng::Ref<FirebaseWrapper> FirebaseWrapper::_instance;

FirebaseWrapper* FirebaseWrapper::Instance() { return _instance.Get(); }

void FirebaseWrapper::Awake() {
    // A duplicate returns before Init, so it does not ask for a second dependency check.
    if (_instance && _instance.Get() != this) {
        eng::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    Init();
    eng::DontDestroyOnLoad(GetGameObject());
}

void FirebaseWrapper::Init() {
    eng::AppAnalyticsSdk* sdk = Sdk();
    // Not part of this build: nothing to resolve.
    if (!sdk) {
        eng::Log::Error(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                    eng::ToString(eng::DependencyStatus::UnavailableMissing)));
        return;
    }
    // The answer may come on the SDK's worker thread: it only logs and sets the atomic flag.
    sdk->CheckAndFixDependenciesAsync([sdk](eng::DependencyStatus status) {
        if (status != eng::DependencyStatus::Available) {
            eng::Log::Error(
                fmt::format("Could not resolve all Firebase dependencies: {0}", eng::ToString(status)));
            return;
        }
        (void)sdk->DefaultInstance();
        // Stored last, so DefaultInstance has already returned by the time another thread can see
        // the flag as true.
        _isInit.store(true);
    });
}

bool FirebaseWrapper::CanSend(const eng::MaxAdInfo& adInfo) const {
    // A revenue of 0 still counts as a paid impression and is sent; -1 is not.
    return _isInit.load() && adInfo.revenue >= 0;
}

void FirebaseWrapper::TransactionRevenueEvent(const eng::MaxAdInfo& adInfo) {
    eng::AppAnalyticsSdk* sdk = Sdk();
    if (!CanSend(adInfo) || !sdk) return;
    // The location is the mediation SDK's country code at the moment of sending; it is not part of
    // the impression data.
    sdk->LogEvent(eng::AppAnalyticsSdk::EventPurchase,
                  {{"adUnitIdentifier", adInfo.adUnitIdentifier},
                   {"currency", std::string("USD")},
                   {"networkName", adInfo.networkName},
                   {"value", adInfo.revenue},
                   {"location", eng::MediationSdk::Get().ConfigurationCountryCode()}});
}

void FirebaseWrapper::AdImpressionEvent(const eng::MaxAdInfo& adInfo) {
    eng::AppAnalyticsSdk* sdk = Sdk();
    if (!CanSend(adInfo) || !sdk) return;
    // The amount is keyed "revenue" here but "value" in TransactionRevenueEvent, and the unit and
    // network keys differ too, so the two parameter lists can't be swapped.
    sdk->LogEvent(eng::AppAnalyticsSdk::EventAdImpression, {{"platformName", std::string("Applovin")},
                                                            {"adUnitId", adInfo.adUnitIdentifier},
                                                            {"adNetwork", adInfo.networkName},
                                                            {"adFormat", adInfo.adFormat},
                                                            {"revenue", adInfo.revenue},
                                                            {"currency", std::string("USD")}});
}

ENG_REFLECT(FirebaseWrapper, eng::Component) {}

} // namespace game
