/*
 * Shows or hides the shop button as the game moves on, and opens the shop window on a click. Start
 * decides the first state from the stage number, the next-floor and popup signals play the tween
 * back and forth, and the controller's bonus events switch the object off and on. The signals and
 * the controller are subscribed in OnInjected and let go in OnRelease.
 */
#include "game/ui/ShopBtnHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TweenAnimation.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/level/GameController.h"
#include "game/level/MetaGameManager.h"
#include "game/ui/IShopWindow.h"

namespace game {

void ShopBtnHelper::OnInjected() {
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<OnNextFloorBtnClick>(this, &ShopBtnHelper::Deactivate);
        _eventManager->Subscribe<OnClosePopupInLift>(this, &ShopBtnHelper::Activate);
        _subscribed = true;
    }
    // Guarded apart from the signals, so either source can be connected without the other.
    if (GameController* gc = gameController.Get(); gc && !_subscribedController) {
        // Remembered so that OnRelease uses its tokens on the controller that issued them, even if
        // the gameController field has changed.
        _subscribedController = gc;
        _bonusStart = gc->OnStartBonusLevel.Subscribe(
            eng::WeakCallback(this, [](ShopBtnHelper& self) { self.SetShown(false); }));
        _bonusFinish = gc->OnFinishBonusLevel.Subscribe(
            eng::WeakCallback(this, [](ShopBtnHelper& self) { self.SetShown(true); }));
    }
}

void ShopBtnHelper::Start() {
    // The very first level starts without the shop.
    const bool shown = _metaGameManager && _metaGameManager->CurStageNum() > 0;
    // Stage 0 hides the button, and so does a missing _metaGameManager.
    SetShown(shown);
    if (shown && tween) tween->PlayForward();
}

void ShopBtnHelper::OnRelease() {
    if (_eventManager && _subscribed) {
        _eventManager->Unsubscribe<OnNextFloorBtnClick>(this, &ShopBtnHelper::Deactivate);
        _eventManager->Unsubscribe<OnClosePopupInLift>(this, &ShopBtnHelper::Activate);
        _subscribed = false;
    }
    if (GameController* gc = _subscribedController.Get()) {
        gc->OnStartBonusLevel.Unsubscribe(_bonusStart);
        gc->OnFinishBonusLevel.Unsubscribe(_bonusFinish);
    }
    _subscribedController = nullptr;
}

std::vector<eng::DataIssue> ShopBtnHelper::CheckData() const {
    std::vector<eng::DataIssue> issues = baseBtnClickHelper::CheckData();
    if (!gameController)
        issues.push_back(
            {"gameController", "set it to the level controller; the button hides during bonus levels"});
    return issues;
}

void ShopBtnHelper::Activate() {
    if (IsDestroyRequested()) return;
    // The object may have been switched off by SetShown, so it is switched on before the tween
    // plays.
    GetGameObject()->SetActive(true);
    if (tween) tween->PlayForward();
}

// The object stays active here; only the tween runs back, and an open shop closes along with it.
void ShopBtnHelper::Deactivate() {
    if (IsDestroyRequested()) return;
    if (shopWindow) shopWindow->Close();
    if (tween) tween->PlayBackwards();
}

void ShopBtnHelper::_on_click() {
    if (shopWindow) shopWindow->Open("");
}

void ShopBtnHelper::SetShown(bool shown) {
    // Signals and bonus events can still arrive while the object is being destroyed.
    if (IsDestroyRequested()) return;
    GetGameObject()->SetActive(shown);
}

ENG_REFLECT(ShopBtnHelper, baseBtnClickHelper) {
    ENG_FIELD(gameController);
    ENG_FIELD(shopWindow);
    ENG_FIELD(tween);
    ENG_METHOD(Activate);
    ENG_METHOD(Deactivate);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_metaGameManager);
}

} // namespace game
