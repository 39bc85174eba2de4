#pragma once
// BonusLevel: the root of the bonus stage, a chase in which a boss runs after
// the player. While the stage lives the rig walks at the chase's speed, the
// hands fly fast and may be sent while walking, and the camera follows the
// enemy trigger that travels with the player. Win pays 500 coins through the
// win window; its continue button finishes the bonus, which rebuilds the
// interrupted level. When the stage goes (won, or with the scene on a lost
// chase) the rig and the camera get back what they had.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bonus/ProgressBarBonusl.h"

namespace game {

class EventManager;
class GameController;
class IPopupManager;
class MoneyService;
class PlayerController;
class SaveManager;

class BonusLevel : public eng::Component {
    ENG_TYPE(BonusLevel)
public:
    static constexpr int WinCoins = 500;
    static constexpr float ChaseHandSpeed = 25.0f;
    static constexpr float AfterHandSpeed = 15.0f;
    static constexpr float WinWindowDelay = 1.0f;

    // Designer data
    float speedPlayer = 0.0f; // the rig's walking speed in the chase
    bool addTargetCamerainStart = true;
    eng::Ref<ProgressBarBonusl> progressBar;
    eng::Ref<eng::Transform> playerTriggerEnemy; // the zone the boss must reach; travels with the rig
    int boss = 0;                                // the chase boss (0 blue, 1 spider)
    eng::Ref<eng::GameObject> skinRewardPuppup;  // the win window
    eng::Ref<eng::Button> rewardBtn;             // its continue button
    eng::Ref<eng::Image> skinIcon;
    eng::Ref<eng::Image> skinFrame;
    eng::Ref<eng::Text> textBtn;
    eng::Ref<eng::GameObject> textNewSkin;

    // Lifecycle
    void Start() override;
    void OnDestroy() override;
    // The bar, the enemy trigger and the win window with its button are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Designer actions
    // Hands may be sent while the rig walks.
    void StartLevel();
    void HideMainProgressBar();
    void SetPlayerSpeed(float speed);
    void ShowProgressBar();
    void ProgressBarKillBoss();
    void StopPlaylistAndPlayCore();
    // The boss is beaten: the win window comes 1 s later.
    void Win();
    void SetTimeScale(float scale);

    // The win window is up and waits for its button.
    bool IsWinWindowShown() const;

private:
    void AdaptRig();
    void AdaptCamera();
    eng::Routine OpenWinWindowAfter(float seconds);
    void OpenWinWindow();
    void Continue();
    // Finishes the bonus and removes the stage.
    void Finish();

    SaveManager* _saveManager = nullptr;
    EventManager* _eventManager = nullptr;
    IPopupManager* _popupManager = nullptr;
    MoneyService* _moneyService = nullptr;

    eng::Ref<GameController> _gameController;
    eng::Ref<PlayerController> _playerController;
    float _defaultSpeed = 0.0f;
    std::string skin; // granted on finish; never set, so none is granted
    std::vector<eng::Ref<eng::Transform>> _cashedTarget;
    eng::Vector3 _cashedminClamp{0.0f, 0.0f, 0.0f};
    eng::Vector3 _cashedmaxClamp{0.0f, 0.0f, 0.0f};
    bool _adapted = false;
    bool _won = false;
    bool _continued = false;
};

} // namespace game
