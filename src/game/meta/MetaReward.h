#pragma once
// MetaReward: the hub's missing-coins window. A pay-in pad opens it when the
// coins run out close to the end of its price. The very first time on this
// installation ("MetaRewardTutorial" still 0) it offers the missing coins
// for free, and claiming them lets the pad pay on; every later time it shows
// the claim button, which grants nothing, and a close button after 2 s.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
class GameObject;
class Text;
} // namespace eng

namespace game {

class MoneyService;

class MetaReward : public eng::Component {
    ENG_TYPE(MetaReward)
public:
    static constexpr const char* TutorialKey = "MetaRewardTutorial";
    static constexpr float CloseButtonDelay = 2.0f;

    // Designer data
    eng::Ref<eng::GameObject> rewardUI;
    eng::Ref<eng::Text> coinsLable;
    eng::Ref<eng::Text> coinsLableOnFreeBtn;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Button> claimBtn;
    eng::Ref<eng::Button> claimFreeBtn;

    // Lifecycle
    void Awake() override;
    // The window and its three buttons are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Window
    // Shows the offer of `coins`; ignored while open. onFinish runs after a free claim, onFail after close.
    void OpenReward(int coins, std::function<void()> onFinish, std::function<void()> onFail = {});
    // The claim of later offers: grants nothing.
    void ClaimReward();
    // Adds the offered coins, runs the finish callback, closes.
    void ClaimFreeReward();
    void Close();
    bool IsOpened() const { return _isOpened; }

private:
    void CloseAndFail();
    eng::Routine ShowCloseButtonLater();

    MoneyService* _moneyService = nullptr;
    int _curCoins = 0;
    bool _isOpened = false;
    std::function<void()> _onFinish;
    std::function<void()> _onFail;
    eng::Coroutine _closeLater;
};

} // namespace game
