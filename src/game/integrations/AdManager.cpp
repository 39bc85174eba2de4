/*
 * Keeps one manager alive across scenes and carries rewarded video requests from the game to the
 * mediation wrapper, with analytics around each show. Awake settles which manager stays, then
 * StartMediation sets up the SDK and the wrapper in order. The wrapper stays null without valid
 * keys; IsRewardReady then returns false and TryShowReward ends in the fall callback. At the end
 * of a show the result is reported before the game's own callback runs.
 */
#include "game/integrations/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/platform/Application.h"
#include "engine/platform/MediationSdk.h"
#include "game/consent/UserConsentManager.h"
#include "game/integrations/AdAppLovinMaxWrapper.h"
#include "game/integrations/AppMetricaWrapper.h"
#include "game/integrations/ApplovineMaxConfig.h"
#include "game/integrations/AppsFlyerWrapper.h"

namespace game {

namespace {
constexpr const char* AdType = "Rewarded";
} // namespace

eng::Ref<AdManager> AdManager::_instance;

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

AdManager* AdManager::Instance() { return _instance.Get(); }

std::vector<eng::DataIssue> AdManager::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!appsFlyerWrapper)
        issues.push_back(
            {"appsFlyerWrapper", "set it to the AppsFlyerWrapper on the manager's inactive child"});
    return issues;
}

void AdManager::Awake() {
    // A duplicate returns before it touches the SDK, so it has neither a wrapper nor a relay, a
    // case that OnDestroy allows for.
    if (_instance && _instance.Get() != this) {
        eng::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    eng::DontDestroyOnLoad(GetGameObject());
    // Without the attribution wrapper the ads still work: the issue is reported and play goes on.
    eng::ReportDataIssues(*this);
    StartMediation();
}

void AdManager::StartMediation() {
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    const bool mediationOn = ApplovineMaxConfig::IsValid();
    if (mediationOn) {
        sdk.SetSdkKey(ApplovineMaxConfig::SdkKey());
        eng::Log::Warning("Start Init Applovin Max Sdk");
        sdk.InitializeSdk();
        // The manager both owns the wrapper and is the host that runs its retry waits.
        _adWrapper = std::make_unique<AdAppLovinMaxWrapper>(*this, ApplovineMaxConfig::RewardedAdUnitId());
        // The consent manager must exist by this point, since its instance is used directly.
        sdk.SetHasUserConsent(UserConsentManager::Instance()->GdprConsent());
    }
    // Attribution is switched on before the early return, so it also runs when mediation has no
    // valid keys.
    if (appsFlyerWrapper) appsFlyerWrapper->GetGameObject()->SetActive(true);
    if (!mediationOn) return;
    sdk.SetCreativeDebuggerEnabled(false);
    // The relay is in place before InitAds requests the first video, so that load is passed on
    // too.
    _relay = _adWrapper->OnRewardLoaded.Subscribe([this] {
        if (OnRewardLoad.HasSubscribers()) OnRewardLoad.Raise();
    });
    _adWrapper->InitAds();
}

void AdManager::OnDestroy() {
    if (_adWrapper) _adWrapper->OnRewardLoaded.Unsubscribe(_relay);
}

bool AdManager::IsRewardReady() const { return _adWrapper && _adWrapper->IsRewardedAdReady(); }

int AdManager::CheckConnetion() {
    return eng::Application::InternetReachability() != eng::NetworkReachability::NotReachable ? 1 : 0;
}

void AdManager::TryShowReward(const std::string& placement, int levelNumber, const std::string& levelName,
                              int levelCount, int levelRandom, RewardCallback onFinish,
                              RewardCallback onFall) {
    // Readiness is read once, so the reported result and the branch taken below agree.
    const bool ready = IsRewardReady();
    AppMetricaWrapper::VideoAdsAvailable(AdType, placement, ready ? "success" : "not_available",
                                         CheckConnetion());
    // No video: the caller's fall callback at once, and nothing else.
    if (!ready) {
        if (onFall) onFall(placement);
        return;
    }
    AppMetricaWrapper::VideoAdsStarted(AdType, placement, "start", CheckConnetion());
    // The values are captured by copy because the video ends after this call has returned. The
    // connection is not captured but checked again at that time.
    auto watch = [placement, levelNumber, levelName, levelCount, levelRandom](const std::string& result) {
        AppMetricaWrapper::VideoAdsWatch(AdType, placement, result, CheckConnetion(), levelNumber, levelName,
                                         levelCount, levelRandom);
    };
    // The finish handler goes through WeakCallback because it reads the manager's wrapper; the
    // fall handler uses nothing of the manager.
    _adWrapper->TryShowRewardedAd(
        placement,
        eng::WeakCallback(this,
                          [watch, onFinish](AdManager& self, const std::string& value) {
                              // A rewarded video that was also clicked is reported as "clicked"
                              // and still pays out. A click without the reward ends as "canceled".
                              watch(self._adWrapper->IsCleckLastAd() ? "clicked" : "watched");
                              if (onFinish) onFinish(value);
                          }),
        [watch, onFall](const std::string& value) {
            watch("canceled");
            if (onFall) onFall(value);
        });
}

ENG_REFLECT(AdManager, eng::Component) { ENG_FIELD(appsFlyerWrapper); }

} // namespace game
