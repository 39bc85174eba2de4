#pragma once
// RouletRewardManager: the roulette panel a coin bag opens when a rewarded
// video is ready. An arrow swings over multiplier zones and the label under
// it shows the base amount times the zone's multiplier; the close control
// appears 2 s after opening. Closing pays the base amount only: the
// multiplied amount is shown but never paid, and the claim control does
// nothing. The scene's single panel is reachable through Instance.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
class Text;
class Transform;
class TweenAnimation;
} // namespace eng

namespace game {

class MoneyService;

class RouletRewardManager : public eng::Component {
    ENG_TYPE(RouletRewardManager)
public:
    static constexpr float CloseButtonDelay = 2.0f;

    // One multiplier zone: arrow local x in (From, To].
    struct RewardArrowPositions : eng::Record {
        ENG_TYPE(RewardArrowPositions)
    public:
        float From = 0.0f;
        float To = 0.0f;
        float Multiplier = 1.0f;
    };

    // Designer data
    eng::Ref<eng::GameObject> rewardUI;
    eng::Ref<eng::Transform> arrow;
    eng::Ref<eng::TweenAnimation> arrowTween; // the swing, restarted by the id "first"
    eng::Ref<eng::Text> coinslable;           // the multiplied amount
    eng::Ref<eng::Text> youGetCoinsLable;     // template with {0} for the base amount
    eng::Ref<eng::GameObject> closeBtnObj;
    std::vector<RewardArrowPositions> rewardArrowPositions;

    // The scene's panel, or nullptr.
    static RouletRewardManager* Instance();

    // Lifecycle
    // Becomes the instance and keeps the label's template.
    void Awake() override;
    void OnDestroy() override;
    // The panel, the arrow and at least one sound zone.
    std::vector<eng::DataIssue> CheckData() const override;

    // Panel
    // Opens the panel for a base amount; a second call while open restarts it with the new amount.
    void ShowReward(int baseCoins, std::function<void()> onRewardFinished);
    // Pays the base amount and runs the continuation.
    void Close();
    // The claim control: no behaviour.
    void ClaimReward();

    // The first zone holding arrow position x, or nullptr.
    const RewardArrowPositions* ZoneAt(float x) const;
    int MultipliedCoins() const { return _multipliedCoins; }

private:
    eng::Routine UpdateMultiplied();
    eng::Routine ShowCloseLater();
    void ShowMultiplied();

    static eng::Ref<RouletRewardManager> _instance;
    MoneyService* _moneyService = nullptr;
    std::string _labelTemplate; // read once: the label's text is overwritten at every showing
    int _baseCoins = 0;
    int _multipliedCoins = 0;
    std::function<void()> _onRewardFinished;
    eng::Coroutine _update;
    eng::Coroutine _closeLater;
};

} // namespace game
