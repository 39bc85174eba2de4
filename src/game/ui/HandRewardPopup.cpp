/*
 * Offers to keep a skin on trial and sees the offer through to its end. RoomStart checks that
 * there is a trial, stores the skin id, shows the panel and starts Countdown. From there either
 * the countdown runs out and clears the trial, or the ad callback reaches OnRewarded, which
 * unlocks and equips the stored skin before clearing the trial. Both ends hide the panel.
 */
#include "game/ui/HandRewardPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AdManager.h"
#include "game/level/GameController.h"
#include "game/level/StageSaveData.h"
#include "game/meta/SkinsSaveData.h"
#include "game/meta/SkinsService.h"

namespace game {

void HandRewardPopup::OnInjected() {
    if (GameController* gc = gameController.Get(); gc && !_subscribed) {
        // Remembers the object actually subscribed to, so that OnRelease unsubscribes from that
        // one even if the designer field has changed. The button below is handled in the same way,
        // independently of the controller.
        _subscribed = gc;
        _roomStart = gc->OnRoomStart.Subscribe(eng::WeakCallback(this, &HandRewardPopup::RoomStart));
    }
    if (eng::Button* btn = rewardBtn.Get(); btn && !_subscribedBtn) {
        _subscribedBtn = btn;
        _rewardListener = btn->onClick.AddListener(eng::WeakCallback(this, &HandRewardPopup::RewardBtn));
    }
}

void HandRewardPopup::OnRelease() {
    if (GameController* gc = _subscribed.Get()) gc->OnRoomStart.Unsubscribe(_roomStart);
    if (eng::Button* btn = _subscribedBtn.Get()) btn->onClick.RemoveListener(_rewardListener);
    _subscribed = nullptr;
    _subscribedBtn = nullptr;
}

std::vector<eng::DataIssue> HandRewardPopup::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!gameController)
        issues.push_back(
            {"gameController", "set it to the level controller; the offer opens when room 4 starts"});
    if (!rewardBtn) issues.push_back({"rewardBtn", "set it to the button that keeps the gift for a video"});
    if (!skinImage) issues.push_back({"skinImage", "set it to the image that shows the gift"});
    return issues;
}

void HandRewardPopup::RoomStart(int room) {
    if (room != OfferRoom || IsDestroyRequested() || !_skinsService) return;
    // A null result has two causes, told apart below with the save data: no trial at all, or a
    // trial whose skin id is unknown.
    const SkinsConfig::HandSkinData* gift = _skinsService->GetTempSkinData();
    if (!gift) {
        // A trial the catalogue lacks cannot be offered: it ends as a declined offer would.
        auto save = _saveManager ? _saveManager->GetSaveData<SkinsSaveData>() : nullptr;
        if (save && save->HasTempGiftSkin()) {
            eng::Log::Warning("HandRewardPopup: the skin on trial '" + *save->PlayerTempGiftSkin +
                              "' is not in the skin catalogue; no offer, the trial ends");
            _skinsService->ClearTempSkin();
        }
        return; // no trial: no offer
    }
    // Kept as a copy because the trial may be cleared before the reward arrives.
    _curGiftSkin = gift->IdSkin;
    eng::Log::Info("HandRewardPopup: the gift '" + _curGiftSkin + "' is offered");
    if (skinImage) skinImage->SetSprite(gift->PreviewImage.Get());
    GetGameObject()->SetActive(true);
    // A second offer restarts the clock instead of leaving two countdowns to end the trial.
    StopCoroutine(_countdown);
    _countdown = StartCoroutine(Countdown());
}

// Sets the fill once a frame from the share of time left: with closeTimer 8 and 6 seconds left it
// is 0.75. A closeTimer of 0 or less skips the loop and ends the trial at once.
eng::Routine HandRewardPopup::Countdown() {
    float left = closeTimer;
    while (left > 0.0f) {
        // closeTimer is read anew each frame, so the division is guarded in case it is set to 0
        // during the countdown.
        if (timerImage)
            timerImage->SetFillAmount(closeTimer > 0.0f ? std::clamp(left / closeTimer, 0.0f, 1.0f) : 0.0f);
        left -= eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    // The routine is about to finish by itself, so the handle is dropped and a later StopCoroutine
    // has no old run to act on.
    _countdown = {};
    eng::Log::Info("HandRewardPopup: the offer of '" + _curGiftSkin + "' ran out; the trial ends");
    if (_skinsService) _skinsService->ClearTempSkin();
    Hide();
}

void HandRewardPopup::ReturnPreviosSkin() {
    if (_skinsService) _skinsService->ClearTempSkin();
}

// Only requests the video; nothing is granted until its callback runs. The countdown is not
// stopped here and may run out in the meantime.
void HandRewardPopup::RewardBtn() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !_saveManager) return;
    auto stage = _saveManager->GetSaveData<StageSaveData>();
    if (!stage) return;
    ads->TryShowReward(
        Placement, stage->CurLevelNum, "ElevatorLoading", stage->LevelsCount, stage->IsRandomLevels ? 1 : 0,
        eng::WeakCallback(this, [](HandRewardPopup& self, const std::string&) { self.OnRewarded(); }),
        nullptr);
}

// Uses the stored id rather than the current trial, so a reward that arrives after the countdown
// has ended still grants the gift.
void HandRewardPopup::OnRewarded() {
    if (!_skinsService || _curGiftSkin.empty()) return;
    _skinsService->TryOpenSkin(_curGiftSkin);
    _skinsService->SetSkin(_curGiftSkin);
    // Cleared after the skin has been equipped, so the player passes from the trial to the owned
    // skin.
    _skinsService->ClearTempSkin();
    StopCoroutine(_countdown);
    Hide();
}

void HandRewardPopup::Hide() {
    if (!IsDestroyRequested()) GetGameObject()->SetActive(false);
}

ENG_REFLECT(HandRewardPopup, eng::Component) {
    ENG_FIELD(gameController);
    ENG_FIELD(skinImage);
    ENG_FIELD(closeTimer);
    ENG_FIELD(timerImage);
    ENG_FIELD(rewardBtn);
    ENG_METHOD(ReturnPreviosSkin);
    ENG_METHOD(RewardBtn);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_skinsService);
}

} // namespace game
