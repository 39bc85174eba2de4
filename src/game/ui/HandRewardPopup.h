#pragma once
// HandRewardPopup: the offer shown when room 4 of a floor starts while the
// player wears a gift skin on trial. A countdown over closeTimer (game time)
// empties timerImage and then ends the trial; the reward button keeps the
// gift for a "Skin gift" rewarded video; the decline control ends the trial
// (ReturnPreviosSkin). It sits on the panel object and follows the level
// controller from the moment it is injected, so it works while hidden.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
class Image;
} // namespace eng

namespace game {

class GameController;
class SaveManager;
class SkinsService;

class HandRewardPopup : public eng::Component {
    ENG_TYPE(HandRewardPopup)
public:
    static constexpr int OfferRoom = 4;
    static constexpr const char* Placement = "Skin gift";

    // Designer data
    eng::Ref<GameController> gameController;
    eng::Ref<eng::Image> skinImage;
    float closeTimer = 8.0f; // seconds of game time
    eng::Ref<eng::Image> timerImage;
    eng::Ref<eng::Button> rewardBtn;

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Room `room` started: the offer opens in room 4 while a gift is on trial.
    void RoomStart(int room);
    // Ends the trial (the decline control).
    void ReturnPreviosSkin();
    // Asks for the rewarded video that keeps the gift.
    void RewardBtn();

    // State
    // The gift on offer ("" when none opened).
    const std::string& CurGiftSkin() const { return _curGiftSkin; }

private:
    eng::Routine Countdown();
    void OnRewarded();
    void Hide();

    SaveManager* _saveManager = nullptr;
    SkinsService* _skinsService = nullptr;
    std::string _curGiftSkin;
    eng::Coroutine _countdown;
    eng::Ref<GameController> _subscribed;
    eng::Event<int>::Token _roomStart = 0;
    eng::Ref<eng::Button> _subscribedBtn;
    int _rewardListener = 0;
};

} // namespace game
