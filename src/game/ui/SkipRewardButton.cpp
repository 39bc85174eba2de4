/*
 * Runs at most one wait per room: a room start launches a coroutine that polls the ad manager and
 * plays the show tween once a rewarded video is ready, while Hide plays it backwards and stops the
 * wait. The event subscriptions are taken in OnInjected and given back in OnRelease, using the
 * tokens and the controller kept in _subscribed.
 */
#include "game/ui/SkipRewardButton.h"

#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenAnimation.h"
#include "game/integrations/AdManager.h"
#include "game/level/GameController.h"
#include "game/level/MetaGameManager.h"

namespace game {

void SkipRewardButton::OnInjected() {
    GameController* gc = gameController.Get();
    // _subscribed doubles as the guard against a second subscription, which would overwrite the
    // tokens and leave the first handlers attached.
    if (!gc || _subscribed) return;
    _subscribed = gc;
    _roomStart = gc->OnRoomStart.Subscribe(eng::WeakCallback(this, &SkipRewardButton::RoomStart));
    _roomFinish =
        gc->OnRoomFinish.Subscribe(eng::WeakCallback(this, [](SkipRewardButton& self, int) { self.Hide(); }));
    _bonusStart = gc->OnStartBonusLevel.Subscribe(eng::WeakCallback(this, &SkipRewardButton::Hide));
}

void SkipRewardButton::OnRelease() {
    // Uses the controller that was subscribed to, not the designer field, which may point
    // elsewhere by now.
    if (GameController* gc = _subscribed.Get()) {
        gc->OnRoomStart.Unsubscribe(_roomStart);
        gc->OnRoomFinish.Unsubscribe(_roomFinish);
        gc->OnStartBonusLevel.Unsubscribe(_bonusStart);
    }
    _subscribed = nullptr;
}

std::vector<eng::DataIssue> SkipRewardButton::CheckData() const {
    std::vector<eng::DataIssue> issues = baseBtnClickHelper::CheckData();
    if (!gameController)
        issues.push_back({"gameController", "set it to the level controller whose rooms it skips"});
    if (!tween) issues.push_back({"tween", "set it to the tween animation that shows and hides the button"});
    return issues;
}

void SkipRewardButton::RoomStart(int room) {
    if (IsDestroyRequested()) return;
    if (room == NoSkipRoom) return; // the hand-reward offer's room
    if (room == 0 && _metaGameManager && _metaGameManager->CurStageNum() == 0) return; // the very first room
    // A wait left over from an earlier room is stopped first; two waits would both play the tween.
    StopCoroutine(_wait);
    // Set before the start, so that a wait which ends at once can still clear it.
    _waiting = true;
    _wait = StartCoroutine(WaitForVideo());
}

eng::Routine SkipRewardButton::WaitForVideo() {
    co_await eng::WaitUntil([] {
        AdManager* ads = AdManager::Instance();
        return ads && ads->IsRewardReady();
    });
    _waiting = false;
    if (tween) tween->PlayForward();
}

void SkipRewardButton::Hide() {
    if (IsDestroyRequested()) return;
    if (tween) tween->PlayBackwards();
    StopCoroutine(_wait);
    _waiting = false;
}

void SkipRewardButton::_on_click() {
    if (gameController) gameController->SkipStage();
}

ENG_REFLECT(SkipRewardButton, baseBtnClickHelper) {
    ENG_FIELD(gameController);
    ENG_FIELD(tween);
    ENG_FIELD(activateDelay);
    ENG_METHOD(Hide);
    ENG_INJECT(_metaGameManager);
}

} // namespace game
