#pragma once
// AdManager: the game's one entry point to rewarded videos. When created it
// starts the mediation SDK with the consent stored now, switches on the
// attribution wrapper (an inactive child), and loads videos through its
// AdAppLovinMaxWrapper. TryShowReward wraps each show with the analytics
// events "video_ads_available", "video_ads_started" and "video_ads_watch";
// callers pay out in their finish callback. Survives scene loads; a second
// manager destroys its own object. Without valid mediation keys (SdkKeys) no
// video is ever ready.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"

namespace game {

class AdAppLovinMaxWrapper;
class AppsFlyerWrapper;

class AdManager : public eng::Component {
    ENG_TYPE(AdManager)
public:
    using RewardCallback = std::function<void(const std::string&)>;

    // The attribution wrapper, on an inactive child; activated when the manager is created.
    eng::Ref<AppsFlyerWrapper> appsFlyerWrapper;

    AdManager();
    ~AdManager() override;

    // The live manager, or nullptr.
    static AdManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Raised each time the rewarded unit has loaded a video (reward buttons become clickable).
    eng::Event<> OnRewardLoad;

    // A rewarded video can be shown now.
    bool IsRewardReady() const;
    // Shows a rewarded video for the placement when one is ready. onFinish (the reward was earned) or
    // onFall (no video, or not watched to the end) gets the placement; either may be empty.
    void TryShowReward(const std::string& placement, int levelNumber, const std::string& levelName,
                       int levelCount, int levelRandom, RewardCallback onFinish, RewardCallback onFall);
    // 1 when the device reports any internet reachability, else 0.
    static int CheckConnetion();

    // The rewarded side, for callers that ask its readiness; nullptr before the manager started.
    AdAppLovinMaxWrapper* AdWrapper() const { return _adWrapper.get(); }

private:
    void StartMediation();

    static eng::Ref<AdManager> _instance;
    std::unique_ptr<AdAppLovinMaxWrapper> _adWrapper;
    uint64_t _relay = 0;
};

} // namespace game
