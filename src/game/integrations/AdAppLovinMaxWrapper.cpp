/*
 * Runs a cycle of load, show and reload for one ad unit, driven by the SDK's events. InitAds
 * subscribes the handlers and requests the first video; a failed load waits in a coroutine on the
 * host and then asks again. A hidden or failed video goes through EndShow, which answers the
 * caller and requests the next one. The reward event only sets a flag that the hidden event reads,
 * so a reward counts when it arrives before the video is hidden.
 */
#include "game/integrations/AdAppLovinMaxWrapper.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/integrations/FirebaseWrapper.h"

namespace game {

namespace {
constexpr double RetryBase = 6.0;
constexpr int RetryCapExponent = 7;
} // namespace

AdAppLovinMaxWrapper::AdAppLovinMaxWrapper(eng::Component& host, std::string adUnitId)
    : _host(&host)
    , _sdk(eng::MediationSdk::Get())
    , _adUnitId(std::move(adUnitId)) {}

AdAppLovinMaxWrapper::~AdAppLovinMaxWrapper() {
    // The handlers capture this object, so they must be gone from the SDK, which outlives it. The
    // tokens hold real subscriptions only after InitializeRewardedAds has run, and their indexes
    // follow the order used there.
    if (!_callbacksRegistered) return;
    _sdk.OnRewardedAdLoadedEvent.Unsubscribe(_tokens[0]);
    _sdk.OnRewardedAdLoadFailedEvent.Unsubscribe(_tokens[1]);
    _sdk.OnRewardedAdDisplayedEvent.Unsubscribe(_tokens[2]);
    _sdk.OnRewardedAdClickedEvent.Unsubscribe(_tokens[3]);
    _sdk.OnRewardedAdRevenuePaidEvent.Unsubscribe(_tokens[4]);
    _sdk.OnRewardedAdHiddenEvent.Unsubscribe(_tokens[5]);
    _sdk.OnRewardedAdDisplayFailedEvent.Unsubscribe(_tokens[6]);
    _sdk.OnRewardedAdReceivedRewardEvent.Unsubscribe(_tokens[7]);
}

bool AdAppLovinMaxWrapper::IsRewardedAdReady() const { return _sdk.IsRewardedAdReady(_adUnitId); }

void AdAppLovinMaxWrapper::TryShowRewardedAd(const std::string& placement, ShowCallback callbackSuccess,
                                             ShowCallback callbackFailure) {
    // Both flags describe the latest request. They are cleared before the readiness test, so a
    // request that finds no video also wipes the result of the previous show.
    _isCleckLastAd = false;
    _isWatchReward = false;
    // Nothing to show: this request is never answered.
    if (!_sdk.IsRewardedAdReady(_adUnitId)) return;
    _sdk.ShowRewardedAd(_adUnitId, placement);
    _callbackSuccess = std::move(callbackSuccess);
    _callbackFailure = std::move(callbackFailure);
    _curPlacement = placement;
}

void AdAppLovinMaxWrapper::InitAds() { InitializeRewardedAds(); }

void AdAppLovinMaxWrapper::InitializeRewardedAds() {
    // A second InitAds only requests another load. Subscribing again would run each handler twice
    // per event and overwrite the tokens needed to unsubscribe the first set.
    if (!_callbacksRegistered) {
        _callbacksRegistered = true;
        _tokens[0] = _sdk.OnRewardedAdLoadedEvent.Subscribe(
            [this](const std::string& u, const eng::MaxAdInfo& i) { OnRewardedAdLoadedEvent(u, i); });
        _tokens[1] = _sdk.OnRewardedAdLoadFailedEvent.Subscribe(
            [this](const std::string& u, const eng::MaxErrorInfo& e) { OnRewardedAdLoadFailedEvent(u, e); });
        _tokens[2] = _sdk.OnRewardedAdDisplayedEvent.Subscribe(
            [this](const std::string& u, const eng::MaxAdInfo& i) { OnRewardedAdDisplayedEvent(u, i); });
        _tokens[3] = _sdk.OnRewardedAdClickedEvent.Subscribe(
            [this](const std::string& u, const eng::MaxAdInfo& i) { OnRewardedAdClickedEvent(u, i); });
        _tokens[4] = _sdk.OnRewardedAdRevenuePaidEvent.Subscribe(
            [this](const std::string& u, const eng::MaxAdInfo& i) { OnRewardedAdRevenuePaidEvent(u, i); });
        _tokens[5] = _sdk.OnRewardedAdHiddenEvent.Subscribe(
            [this](const std::string& u, const eng::MaxAdInfo& i) { OnRewardedAdHiddenEvent(u, i); });
        _tokens[6] = _sdk.OnRewardedAdDisplayFailedEvent.Subscribe(
            [this](const std::string& u, const eng::MaxErrorInfo& e, const eng::MaxAdInfo& i) {
                OnRewardedOnAdDisplayFailedEvent(u, e, i);
            });
        _tokens[7] = _sdk.OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](const std::string& u, const eng::MaxReward& r, const eng::MaxAdInfo& i) {
                OnRewardedAdReceivedRewardEvent(u, r, i);
            });
    }
    LoadRewardedAd();
}

void AdAppLovinMaxWrapper::LoadRewardedAd() {
    // Counts requests rather than failures, so the value is already 1 when the first load fails.
    ++_retryAttemptReward;
    _sdk.LoadRewardedAd(_adUnitId);
}

eng::Routine AdAppLovinMaxWrapper::TryLoadRewarded() {
    // The first failure after a success waits 6^1 = 6 seconds, the second 36, the third 216. From
    // the seventh on the exponent stays at 7, which gives 279936 seconds, a little under 78 hours.
    const double wait = std::pow(RetryBase, std::min(RetryCapExponent, _retryAttemptReward));
    co_await eng::WaitForSeconds(float(wait));
    LoadRewardedAd();
}

void AdAppLovinMaxWrapper::LogSdkError(const eng::MaxErrorInfo& error) const {
    eng::Log::Error(fmt::format("AdWrapperAndroidIOS: Max SDK error code: {0}", error.code));
    eng::Log::Error(fmt::format("AdWrapperAndroidIOS: Max SDK error message: {0}", error.message));
}

void AdAppLovinMaxWrapper::OnRewardedAdLoadedEvent(const std::string& adUnitId, const eng::MaxAdInfo&) {
    if (adUnitId != _adUnitId) return;
    // The next request raises the count to 1 again, so a later failure starts over from the
    // shortest wait.
    _retryAttemptReward = 0;
    OnRewardLoaded.Raise();
}

void AdAppLovinMaxWrapper::OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                                       const eng::MaxErrorInfo& error) {
    if (adUnitId != _adUnitId) return;
    // Without a host there is nothing to run the wait, so no retry follows, but the error is still
    // logged.
    if (eng::Component* host = _host.Get()) host->StartCoroutine(TryLoadRewarded());
    LogSdkError(error);
}

void AdAppLovinMaxWrapper::OnRewardedAdDisplayedEvent(const std::string&, const eng::MaxAdInfo&) {}

void AdAppLovinMaxWrapper::OnRewardedAdClickedEvent(const std::string& adUnitId, const eng::MaxAdInfo&) {
    // The click does not end the show. The flag stays readable through IsCleckLastAd until the
    // next request, so the success callback can still ask for it.
    if (adUnitId == _adUnitId) _isCleckLastAd = true;
}

void AdAppLovinMaxWrapper::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const eng::MaxReward&,
                                                           const eng::MaxAdInfo&) {
    // The caller is not answered here but once the video is hidden, so a payout does not start
    // while the video still covers the game.
    if (adUnitId == _adUnitId) _isWatchReward = true;
}

void AdAppLovinMaxWrapper::OnRewardedAdHiddenEvent(const std::string& adUnitId, const eng::MaxAdInfo&) {
    if (adUnitId != _adUnitId) return;
    // A video closed before the reward event takes the failure callback.
    EndShow(_isWatchReward);
}

void AdAppLovinMaxWrapper::OnRewardedOnAdDisplayFailedEvent(const std::string& adUnitId,
                                                            const eng::MaxErrorInfo& error,
                                                            const eng::MaxAdInfo&) {
    if (adUnitId != _adUnitId) return;
    // A video that could not be displayed counts as not watched and takes the same path as a
    // canceled one, including the request for the next video.
    EndShow(false);
    LogSdkError(error);
}

void AdAppLovinMaxWrapper::EndShow(bool watched) {
    // Listeners get the placement by reference, so the event is raised while the member still
    // holds it.
    OnShowRewardedAd.Raise(watched, _curPlacement);
    // The show is closed before the caller hears of it, so a caller may start the next one at once.
    ShowCallback callback = watched ? std::move(_callbackSuccess) : std::move(_callbackFailure);
    // The local string keeps the placement for the callback, which may start a new show and so
    // overwrite the member.
    const std::string placement = std::exchange(_curPlacement, "");
    // A moved-from std::function has an unspecified state, and the callback not chosen still holds
    // its captures. Clearing both ensures that neither can answer a later show.
    _callbackSuccess = nullptr;
    _callbackFailure = nullptr;
    if (callback) callback(placement);
    LoadRewardedAd();
}

void AdAppLovinMaxWrapper::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId,
                                                        const eng::MaxAdInfo& adInfo) {
    if (adUnitId != _adUnitId) return;
    // Firebase is optional here: without it a warning is logged, and attribution receives the
    // revenue in both cases.
    if (FirebaseWrapper* firebase = FirebaseWrapper::Instance()) {
        firebase->TransactionRevenueEvent(adInfo);
        firebase->AdImpressionEvent(adInfo);
    } else {
        eng::Log::Warning("No FirebaseWrapper: the ad revenue goes to attribution only");
    }
    AppsFlyerWrapper::SendAdRevenue(adInfo);
}

} // namespace game
