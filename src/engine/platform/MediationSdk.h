#pragma once
// Stand-in of the ad mediation SDK ("mediation" in the record): SDK key,
// initialisation, consent flag, user id, debuggers, and one kind of unit, the
// rewarded video, with its callbacks on the main thread.
//
// Behaviour ("mediation"):
//   initializes (true)       false: the SDK never reports initialised; loads wait for it
//   initDelay (0)            seconds from InitializeSdk until it is initialised
//   countryCode ("US")       the SDK configuration's country code once initialised
//   loads ([{}])             per load request: "delay" (1) seconds, then loaded, or failed when it
//                            has "error": {"code", "message"}
//   shows ([{}])             per show: "events" (["displayed", "revenue", "reward", "hidden"]) raised
//                            one per "interval" (1) seconds, from "displayed", "clicked", "reward",
//                            "revenue", "hidden", "displayFailed" (with "error" {"code", "message"});
//                            the paid impression's "revenue" (0.01, may be negative), "network"
//                            ("AppLovin") and "format" ("REWARDED")
// A show consumes the loaded video; a show with none ready fails to display at once.

#include <optional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/platform/SdkStandIns.h"

namespace eng {

// What the SDK tells about an ad.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0; // US dollars
};

struct MaxErrorInfo {
    std::string code; // the error code's name ("NoFill")
    std::string message;
};

struct MaxReward {
    std::string label;
    int amount = 0;
};

class MediationSdk : public SdkStandIn {
public:
    struct LoadOutcome {
        double delay = 1.0;
        std::optional<MaxErrorInfo> error;
    };
    struct ShowOutcome {
        std::vector<std::string> events{"displayed", "revenue", "reward", "hidden"};
        double interval = 1.0;
        double revenue = 0.01;
        std::string network = "AppLovin";
        std::string format = "REWARDED";
        MaxErrorInfo error{"DisplayFailed", "The ad failed to display"};
    };

    explicit MediationSdk(SdkStandIns& owner);
    // The current world's stand-in.
    static MediationSdk& Get();

    // SDK calls
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const { return _initialized; }
    void SetHasUserConsent(bool consent);
    void SetUserId(const std::string& userId);
    void SetCreativeDebuggerEnabled(bool enabled);
    void ShowMediationDebugger();
    // The country code of the SDK's configuration ("" before it is initialised).
    std::string ConfigurationCountryCode() const;
    bool IsRewardedAdReady(const std::string& adUnitId);
    void LoadRewardedAd(const std::string& adUnitId);
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);

    // Rewarded-unit callbacks (main thread); the first argument is the unit id
    Event<const std::string&, const MaxAdInfo&> OnRewardedAdLoadedEvent;
    Event<const std::string&, const MaxErrorInfo&> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, const MaxAdInfo&> OnRewardedAdDisplayedEvent;
    Event<const std::string&, const MaxAdInfo&> OnRewardedAdClickedEvent;
    Event<const std::string&, const MaxAdInfo&> OnRewardedAdRevenuePaidEvent;
    Event<const std::string&, const MaxAdInfo&> OnRewardedAdHiddenEvent;
    Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnRewardedAdDisplayFailedEvent;
    Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnRewardedAdReceivedRewardEvent;

    // Simulation
    bool HasUserConsent() const { return _hasUserConsent; }
    const std::string& UserId() const { return _userId; }
    std::vector<LoadOutcome> loads{LoadOutcome{}};
    std::vector<ShowOutcome> shows{ShowOutcome{}};
    bool initializes = true;
    double initDelay = 0.0;
    std::string countryCode = "US";

    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    void StartLoad(const std::string& adUnitId);
    void RaiseShowEvent(const std::string& event, const ShowOutcome& show, const MaxAdInfo& info);

    bool _initStarted = false;
    bool _initialized = false;
    bool _hasUserConsent = false;
    std::string _userId;
    std::vector<std::string> _loadsWaitingForInit;
    std::vector<std::string> _readyUnits;
    size_t _loadsUsed = 0;
    size_t _showsUsed = 0;
};

} // namespace eng
