/*
 * Boots the attribution SDK once an instance is claimed and forwards ad revenue and listener
 * callbacks to it. Awake settles which wrapper lives, then StartAsync runs Init if the keys are
 * valid, waits for the user id request and raises the static isInit. SendAdRevenue is static and
 * checks the keys itself, so it needs no instance and does not wait for isInit.
 */
#include "game/integrations/AppsFlyerWrapper.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AttributionSdk.h"
#include "game/consent/text/InvariantText.h"
#include "game/integrations/Configs.h"
#include "game/integrations/ConsentState.h"
#include "game/integrations/GenerateUUID.h"

namespace game {

eng::Ref<AppsFlyerWrapper> AppsFlyerWrapper::_instance;

AppsFlyerWrapper* AppsFlyerWrapper::Instance() { return _instance.Get(); }

void AppsFlyerWrapper::Awake() {
    // A duplicate returns before it touches _instance, so the first wrapper stays registered and
    // the start below is not run for the second one.
    if (_instance && _instance.Get() != this) {
        eng::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    eng::DontDestroyOnLoad(GetGameObject());
    // The flag is static, so a wrapper that becomes the instance after a completed start skips
    // both the SDK start and the id request.
    if (isInit) return;
    (void)StartAsync();
}

eng::Task<void> AppsFlyerWrapper::StartAsync() {
    if (Configs::IsValid()) Init(Configs::AppsFlyerDevKey(), Configs::AppsFlyerAppID(), false, false);
    co_await GenerateUUID::TryCreateUUID();
    // Reached with or without valid keys, and also after every id request has failed, because
    // TryCreateUUID then just ends. A true isInit therefore does not prove that a user id exists;
    // GenerateUUID::IsSaved tells that.
    isInit = true;
}

void AppsFlyerWrapper::Init(const std::string& devKey, const std::string& appID, bool isDebug,
                            bool getConversionData) {
    eng::Log::Warning("Start Init AppsFlyer Sdk");
    eng::AttributionSdk& sdk = eng::AttributionSdk::Get();
    sdk.SetIsDebug(isDebug);
    sdk.InitSdk(devKey, appID, getConversionData);
    // Has to stay between InitSdk and StartSdk. Without consent it calls StopSdk(true), and
    // StartSdk below is still called, so this stop is what holds the SDK back.
    ConsentState::ApplyAppsFlyerBeforeStart();
    sdk.StartSdk();
    eng::Log::Warning("End Init AppsFlyer Sdk");
}

void AppsFlyerWrapper::SendAdRevenue(const eng::MaxAdInfo& adInfo) {
    // The attribution SDK is off without valid keys.
    if (!Configs::IsValid()) return;
    // Only the placement is lowercased; the ad format and unit id go out exactly as the mediation
    // SDK gave them.
    const std::vector<std::pair<std::string, std::string>> parameters = {
        {"country", "USA"},
        {"ad_type", adInfo.adFormat},
        {"ad_unit", adInfo.adUnitIdentifier},
        {"placement", InvariantText::ToLower(adInfo.placement)},
    };
    eng::AdRevenueData data;
    data.monetizationNetwork = "Applovin MAX";
    data.mediationNetwork = eng::MediationNetwork::ApplovinMax;
    data.currencyIso4217Code = "USD";
    data.eventRevenue = adInfo.revenue;
    eng::Log::Warning(
        "Appsflyer, log ad revenue with Network Name: " + InvariantText::ToLower(adInfo.networkName) + ", " +
        fmt::format("Mediation Network: {0}, ", eng::ToString(data.mediationNetwork)) +
        fmt::format("Revenue: {0}, ", adInfo.revenue) + "Ad Type: " + adInfo.adFormat + ", Ad Unit: " +
        adInfo.adUnitIdentifier + ", Placement: Applovin MAX, adType: " + adInfo.adFormat + "' sent.");
    eng::AttributionSdk::Get().LogAdRevenue(data, parameters);
}

void AppsFlyerWrapper::onConversionDataSuccess(const std::string& conversionData) {
    eng::AttributionSdk::Get().AFLog("didReceiveConversionData", conversionData);
    (void)eng::AttributionSdk::CallbackStringToDictionary(conversionData);
}

void AppsFlyerWrapper::onConversionDataFail(const std::string& error) {
    eng::AttributionSdk::Get().AFLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerWrapper::onAppOpenAttribution(const std::string& attributionData) {
    eng::AttributionSdk::Get().AFLog("onAppOpenAttribution", attributionData);
    (void)eng::AttributionSdk::CallbackStringToDictionary(attributionData);
}

void AppsFlyerWrapper::onAppOpenAttributionFailure(const std::string& error) {
    eng::AttributionSdk::Get().AFLog("onAppOpenAttributionFailure", error);
}

ENG_REFLECT(AppsFlyerWrapper, eng::Component) {}

} // namespace game
