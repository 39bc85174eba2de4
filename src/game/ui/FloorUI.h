#pragma once
// FloorUI: one row of the elevator panel: a floor number with its lines, and
// the row's reward, coins or (on the last row of a block) a gift skin. The
// state colours the row (Default, Selected, Completed); RewardAnim pays the
// reward: coins fly to the balance in 8 copies, or the gift opens and the
// player starts wearing it on trial. A gift id the skin catalogue lacks
// leaves the row an ordinary coin row, with a warning naming the id.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Image;
class Text;
class Transform;
} // namespace eng

namespace game {

class MoneyService;
class SkinsService;

class FloorUI : public eng::Component {
    ENG_TYPE(FloorUI)
public:
    enum class FloorStates : int32_t { Default = 0, Selected = 1, Completed = 2 };

    static constexpr int CoinCopies = 8;

    // Designer data
    eng::Color completedColor = eng::Color::White();
    eng::Color currenColor = eng::Color::White();
    eng::Color defaultColor = eng::Color::White();
    eng::Color grayColor{0.5f, 0.5f, 0.5f, 1.0f};
    eng::Ref<eng::Text> floorNumberText;
    std::vector<eng::Ref<eng::Image>> lines;
    int coinsReward = 0;
    eng::Ref<eng::GameObject> coinsRewardObject; // with an image
    eng::Ref<eng::Text> coinsRewardText;
    eng::Ref<eng::GameObject> giftIcon;
    eng::Ref<eng::Image> giftCompletedIcon;
    eng::Ref<eng::Transform> giftBack; // with its own canvas
    eng::Ref<eng::GameObject> floorCompletedMark;

    std::vector<eng::DataIssue> CheckData() const override;

    // Set-up
    // Writes the texts, takes the gift (when the catalogue has it) and applies the state.
    void Init(FloorStates state, int floor, const std::string& giftSkinId);
    // Colours the row for the state and shows or hides its reward display.
    void SetState(FloorStates state);
    // Hides the coin reward for good (the first row of the first block).
    void DisableRewardView();

    // Reward
    // Pays the row: the gift animation on a gift row, else the coin animation towards endPos. onComplete
    // runs when the coins have arrived or the gift's trial started; never for a gift row without giftIcon.
    void RewardAnim(eng::Vector3 endPos, eng::Vector3 centerPos, float time,
                    std::function<void()> onComplete);

    // State
    int CoinsReward() const { return coinsReward; }
    FloorStates CurrentState() const { return _currentState; }
    bool HasGiftSkin() const { return _hasGiftSkin; }
    const std::string& GiftSkinId() const { return _giftSkinId; }
    bool RewardViewDisabled() const { return _rewardViewDisabled; }

private:
    void Colour(eng::Color c);
    void ShowCoinReward(bool shown);
    void TintCoinReward(eng::Color c);
    void GiftAnim(std::function<void()> onComplete);
    void CoinAnim(eng::Vector3 endPos, std::function<void()> onComplete);
    void SetGiftBackSorting(bool on);

    SkinsService* _skinService = nullptr;
    MoneyService* _moneyService = nullptr;
    FloorStates _currentState = FloorStates::Default;
    int _floor = 0;
    std::string _giftSkinId;
    bool _hasGiftSkin = false;
    bool _rewardViewDisabled = false;
};

} // namespace game
