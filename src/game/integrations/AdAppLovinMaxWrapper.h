#pragma once
// AdAppLovinMaxWrapper: drives the mediation SDK's rewarded unit for the ad
// manager. It loads a video, retries failed loads after 6^n seconds of game
// time (n the requests since the last success, at most 7), shows a video for
// a placement and turns the SDK's callbacks into one success or failure call
// per show. A show with no video ready never calls back; a new show while one
// is held replaces the kept pair.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/platform/MediationSdk.h"
#include "engine/routine/Routine.h"

namespace game {

class AdAppLovinMaxWrapper {
public:
    using ShowCallback = std::function<void(const std::string&)>;

    // host runs the retry waits; adUnitId is the rewarded unit.
    AdAppLovinMaxWrapper(eng::Component& host, std::string adUnitId);
    ~AdAppLovinMaxWrapper();
    AdAppLovinMaxWrapper(const AdAppLovinMaxWrapper&) = delete;
    AdAppLovinMaxWrapper& operator=(const AdAppLovinMaxWrapper&) = delete;

    // The SDK has a rewarded video ready.
    bool IsRewardedAdReady() const;
    // Shows a video for the placement when one is ready; success when the reward was granted, failure
    // otherwise, each with the placement.
    void TryShowRewardedAd(const std::string& placement, ShowCallback callbackSuccess,
                           ShowCallback callbackFailure);
    // Registers the rewarded callbacks with the SDK and loads the first video.
    void InitAds();

    // The player clicked the video being shown.
    bool IsCleckLastAd() const { return _isCleckLastAd; }
    // The SDK granted the reward for the video being shown.
    bool IsWatchReward() const { return _isWatchReward; }
    // Raised each time the rewarded unit has loaded a video.
    eng::Event<> OnRewardLoaded;
    // Raised when a show ends (watched, placement), before the caller's callbacks.
    eng::Event<bool, const std::string&> OnShowRewardedAd;

private:
    void InitializeRewardedAds();
    void LoadRewardedAd();
    eng::Routine TryLoadRewarded();
    void LogSdkError(const eng::MaxErrorInfo& error) const;
    // Ends the current show: raises OnShowRewardedAd, calls one callback, loads the next video.
    void EndShow(bool watched);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const eng::MaxAdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const eng::MaxErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const eng::MaxAdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const eng::MaxAdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const eng::MaxAdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const eng::MaxAdInfo& adInfo);
    void OnRewardedOnAdDisplayFailedEvent(const std::string& adUnitId, const eng::MaxErrorInfo& error,
                                          const eng::MaxAdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const eng::MaxReward& reward,
                                         const eng::MaxAdInfo& adInfo);

    eng::Ref<eng::Component> _host;
    // The world's stand-in; it outlives every component of the world.
    eng::MediationSdk& _sdk;
    std::string _adUnitId;
    ShowCallback _callbackSuccess;
    ShowCallback _callbackFailure;
    std::string _curPlacement;
    int _retryAttemptReward = 0;
    bool _isCleckLastAd = false;
    bool _isWatchReward = false;
    bool _callbacksRegistered = false;
    uint64_t _tokens[8] = {};
};

} // namespace game
