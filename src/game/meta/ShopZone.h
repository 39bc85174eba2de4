#pragma once
// ShopZone: the pay-in pad of a hub room. While the avatar stands on it,
// coins flow from the balance into the pad one by one, faster and faster
// (0.3 s before the first, then 0.265, 0.23 ... down to 0.02 s each), until
// the room's price is paid; the remaining cost is stored after every coin
// under "Room<roomId>_cost: ", so a partly paid room keeps it. Paid off, the
// pad plays its sale, raises OnSoldEvent and OnOpen and hides itself; its
// room content (IShop on shopObject) shows the room from then on.
//
// A pad locked behind another (lockedFrom) ignores the avatar until that one
// is bought. When the coins run out with at most rewardPercent % of the price
// left, the missing-coins window offers the rest; after a free claim the pad
// pays on, but only while the avatar still stands on it.

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace eng {
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class Text;
class Transform;
} // namespace eng

namespace game {

class IShop;
class MetaReward;
class MoneyService;

class ShopZone : public eng::Component {
    ENG_TYPE(ShopZone)
public:
    // The first wait, the largest and the smallest wait between two coins, and the speed-up per coin.
    static constexpr float FirstWait = 0.3f;
    static constexpr float MinWait = 0.02f;
    static constexpr float WaitStep = 0.035f;

    // The preference key of a room's remaining cost.
    static std::string CostKey(int roomId);

    // Raised when the room is bought; pads locked behind this one listen.
    eng::Event<> OnOpen;

    // Designer data
    int roomId = 0;
    eng::Ref<eng::GameObject> shopObject; // carries the room content (IShop)
    int startCost = 0;                    // the room's price in coins
    eng::Ref<eng::Text> costValueText;
    eng::Ref<eng::ParticleSystem> fx;
    eng::EventList<> OnSoldEvent;
    eng::EventList<> OnStartPayingEvent;
    eng::EventList<> OnStopPayingEvent;
    std::string coinSound;
    std::string variationName = "coins";
    eng::AnimationCurve pitchMultiplie; // coin sound pitch by the wait between coins
    std::string confetiSound;
    std::string confetiVariationName = "coins";
    eng::Ref<ShopZone> lockedFrom; // a pad that must be bought first
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Sprite> coinIcon;
    eng::Ref<eng::Sprite> lockedIcon;
    eng::Ref<MetaReward> reward;
    int rewardPercent = 0; // the window offers the rest when at most this share of the price is left
    eng::Ref<eng::Transform> tutorialArrow;
    eng::Vector3 arrowOffset{0, 0, 0};

    // Lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Content with IShop on shopObject, a reward window when rewardPercent is set, a room id no other
    // pad of the scene has.
    std::vector<eng::DataIssue> CheckData() const override;

    // Avatar
    void PlayerSpendingCoins();
    void StopPlayerSpending();

    // Queries
    bool IsOpen() const { return _currCost <= 0; }
    bool IsLocked() const { return lockedFrom && !lockedFrom->IsOpen(); }
    bool IsPaying() const { return _paying.IsRunning(); }
    int CurrCost() const { return _currCost; }
    float SpendSpeed() const { return _spendSpeed; }

private:
    void LoadCost();
    void ShowCostState();
    void UpdateCostText();
    void StartPaying();
    void StopPaying();
    eng::Routine PayingRoutine();
    eng::Routine TutorialArrowRoutine();
    void OnRewardClaimed();
    void AddCoin();
    void Sold();
    IShop* Content() const;

    MoneyService* _moneyService = nullptr;
    int _currCost = 0;
    float _spendSpeed = FirstWait;
    bool _playerOnPad = false;
    eng::Ref<eng::Canvas> priceCanvas;
    eng::Coroutine _paying;
    eng::Coroutine _tutorialRoutine;
    eng::Event<>::Token _unlockToken = 0;
    eng::Ref<ShopZone> _unlockSource;
};

} // namespace game
