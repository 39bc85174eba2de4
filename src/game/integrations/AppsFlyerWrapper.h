#pragma once
// AppsFlyerWrapper: starts the attribution SDK once per process (stopped at
// once without consent), then fetches the user id; reports the revenue of
// every paid rewarded impression. It sits on an inactive child of the ad
// manager, which activates it; a second wrapper destroys its own object.
// Without valid keys (SdkKeys) the SDK stays off and only the user id is
// fetched.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/platform/MediationSdk.h"
#include "engine/routine/Task.h"

namespace game {

class AppsFlyerWrapper : public eng::Component {
    ENG_TYPE(AppsFlyerWrapper)
public:
    // The SDK was started and the user-id fetch has ended (once per process).
    static inline bool isInit = false;

    // The live wrapper, or nullptr.
    static AppsFlyerWrapper* Instance();

    void Awake() override;

    // Starts the SDK: debug mode, init with the keys (this wrapper as conversion listener when asked),
    // the consent's stop, start.
    void Init(const std::string& devKey, const std::string& appID, bool isDebug, bool getConversionData);
    // The attribution SDK's ad-revenue event of a paid impression ("country" is always "USA").
    static void SendAdRevenue(const eng::MaxAdInfo& adInfo);

    // Conversion-data listener (the game starts the SDK without one, so these are not called)
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    // Forgets the process's start (a new run in the same process, as in tests).
    static void ResetForNewRun() { isInit = false; }

private:
    eng::Task<void> StartAsync();

    static eng::Ref<AppsFlyerWrapper> _instance;
};

} // namespace game
