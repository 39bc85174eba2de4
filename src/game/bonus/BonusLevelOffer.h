#pragma once
// BonusLevelOffer: the level scene's bonus offer button with its countdown.
// Closing the bonus window starts a countdown of startTime seconds; when it
// has run out the button reads "Play", glows, and the next bonus start is
// free. The time left is saved whenever the offer is switched off, so it
// survives scene loads (time spent elsewhere does not count).
//
// Offer road (saved): none -> counting (IsOfferActive, Time > 0) -> ripe
// (IsOfferActive, Time 0) -> none once a bonus level starts.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class BonusLevelSaveData;
class BonusLevelWindow;
class EventManager;
class GameController;
class IPopupManager;
class PopupSaveData;
class SaveManager;
class ShopBtnHelper;

class BonusLevelOffer : public eng::Component {
    ENG_TYPE(BonusLevelOffer)
public:
    static constexpr const char* idName = "BonusLevel";
    static constexpr const char* ShowedOfferKey = "ShowedBonusLevelOffer";
    static constexpr const char* ElevatorProgressKey = "ElevatorProgressShowed";
    static constexpr float StartupWait = 2.0f;

    // Designer data
    eng::Ref<GameController> gameController;
    eng::Ref<eng::Text> TextTime; // the countdown label
    eng::Ref<eng::Button> btnOffer;
    eng::Ref<eng::Transform> targetMove; // not read
    eng::Ref<eng::Transform> UIOffer;    // the button's object
    float startTime = 0.0f;              // seconds of the countdown
    eng::Ref<eng::GameObject> tapToPlay;
    eng::Ref<ShopBtnHelper> btnShop; // hidden when the bonus level starts
    eng::Ref<eng::GameObject> spiderIcon;
    eng::Ref<eng::GameObject> blueIcon;
    eng::Ref<eng::GameObject> lightAnim; // the glow while a free start waits
    eng::Ref<BonusLevelWindow> bonusLevelWindow;

    // Lifecycle
    void Start() override;
    void Update() override;
    void OnDisable() override;
    // The controller, the label, the button, its object and the window are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Starts the bonus level, free when the offer is ripe, else for a rewarded video; onFail (may be
    // empty) runs when no video was watched.
    void StartBonusLevel(std::function<void()> onFail);
    // Starts the countdown unless an offer runs.
    void StartTimer();
    void Activate();
    void Deactivate();

    // Queries
    bool IsInitialized() const { return _isInit; }
    float TimeLeft() const { return _time; }
    // An offer runs and its countdown has run out.
    bool IsFree() const;
    // The level controller has a bonus stage to start.
    bool CanOffer() const;
    // "{minutes:00} : {seconds:00}" of a time left.
    static std::string TimeLabel(float seconds);

private:
    eng::Routine StartupRoutine();
    void BossChoice();
    void Subscribe(bool on);
    void OnNextFloorBtnClick();
    void OpenWindow();
    void StartSequence();
    void Ripen();
    void RequestSave();
    // The popup manager's saved entry "BonusLevel", or nullptr before the window registered.
    PopupSaveData* PopupEntry() const;
    bool OfferActive() const;
    void ShowOffer(bool shown);
    void ShowLight(bool shown);

    SaveManager* _saveManager = nullptr;
    EventManager* _eventManager = nullptr;
    IPopupManager* _popupManager = nullptr;

    float _time = 0.0f;
    std::shared_ptr<BonusLevelSaveData> _saveData;
    bool _isInit = false;
    bool _pause = false;
    bool _subscribed = false;
};

} // namespace game
