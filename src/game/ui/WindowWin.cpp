/*
 * Runs the win window from injection to teardown. Start wires the buttons and the ad listener,
 * Open pays and shows the window, and both ways out (NoThanks, or RewardRequest followed by
 * OnRewarded) end in Close. _onClose carries the caller's continuation from Open to NoThanks.
 * OnInjected and OnRelease are paired through _subscribed, Start and OnDestroy through
 * _rewardLoad.
 */
#include "game/ui/WindowWin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AdManager.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/MoneyService.h"
#include "game/ui/ShopBtnHelper.h"
#include "game/ui/WindowKit.h"

namespace game {

void WindowWin::OnInjected() {
    // Without the flag a repeated call would subscribe the same handler twice.
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<OnNextFloorBtnClick>(this, &WindowWin::OnNextFloor);
    _subscribed = true;
}

void WindowWin::OnRelease() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<OnNextFloorBtnClick>(this, &WindowWin::OnNextFloor);
    _subscribed = false;
}

std::vector<eng::DataIssue> WindowWin::CheckData() const {
    // btnReward and the two texts are not reported, because the code tests them for null wherever
    // it uses them.
    std::vector<eng::DataIssue> issues;
    if (!obj) issues.push_back({"obj", "set it to the window object it shows"});
    if (!btnNoThx)
        issues.push_back({"btnNoThx", "set it to the close button; without it the window never closes"});
    return issues;
}

void WindowWin::Start() {
    // btnNoThx is used below without a null test, so this check has to come first.
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    if (btnReward) btnReward->onClick.AddListener(eng::WeakCallback(this, &WindowWin::RewardRequest));
    btnNoThx->onClick.AddListener(eng::WeakCallback(this, &WindowWin::NoThanks));
    if (_eventManager) _eventManager->Send(PopupInitialize(this, idName, true));
    if (AdManager* ads = AdManager::Instance()) {
        _adManager = ads;
        // A video that finishes loading after Open turns the bonus button back on.
        _rewardLoad = ads->OnRewardLoad.Subscribe(eng::WeakCallback(this, [](WindowWin& self) {
            if (self.btnReward) self.btnReward->interactable = true;
        }));
    }
}

void WindowWin::OnDestroy() {
    if (AdManager* ads = _adManager.Get()) ads->OnRewardLoad.Unsubscribe(_rewardLoad);
}

void WindowWin::Open(bool, std::function<void()> onClose) {
    WindowKit::SetCanShow(_saveManager, idName, false);
    _onClose = std::move(onClose);
    if (btnNoThx) {
        btnNoThx->GetGameObject()->SetActive(true);
        btnNoThx->interactable = true;
    }
    if (btnReward) btnReward->interactable = true;
    if (obj) obj->SetActive(true);
    // At stage 2 opening pays 2 × 150 + 550 = 850, and the video label shows 2 × 300 + 1100 =
    // 1700.
    const int stage = CurStageNum();
    if (countSoft) countSoft->SetText(std::to_string(OpeningReward(stage)));
    if (countSoftReward) countSoftReward->SetText(WindowKit::Format("{0}", VideoBonus(stage)));
    if (_moneyService) _moneyService->AddSoftMoney(OpeningReward(stage));
    // This overrides the enabling above: with no video ready the button stays off until
    // OnRewardLoad fires.
    if (btnReward && !WindowKit::IsReady()) btnReward->interactable = false;
}

void WindowWin::RewardRequest() {
    WindowKit::Request(_saveManager, Placement, eng::WeakCallback(this, &WindowWin::OnRewarded));
}

void WindowWin::OnRewarded() {
    if (_moneyService) _moneyService->AddSoftMoney(VideoBonus(CurStageNum()));
    Close({});
}

// The exchange empties _onClose before Close runs, so a second click passes an empty function, and
// a continuation that opens the window again can store a new one.
void WindowWin::NoThanks() { Close(std::exchange(_onClose, {})); }

void WindowWin::Close(std::function<void()> onFinish) {
    if (obj) obj->SetActive(false);
    if (ShopBtnHelper* shop = shopButton.Get()) shop->Activate();
    if (_popupManager) _popupManager->OpenPopup("WindowMerge", {});
    WindowKit::PlayClick();
    if (_eventManager) _eventManager->Send<OnClosePopup>();
    // The continuation comes last, when the window is already hidden and the merge window has been
    // asked for.
    if (onFinish) onFinish();
}

void WindowWin::OnNextFloor() {
    if (IsDestroyRequested()) return;
    WindowKit::SetCanShow(_saveManager, idName, true);
}

// Without a meta game manager the stage counts as 0, which gives the base amounts 550 and 1100.
int WindowWin::CurStageNum() { return _metaGameManager ? _metaGameManager->CurStageNum() : 0; }

ENG_REFLECT_NESTED(WindowWin, FrameRarity, eng::Record) {
    ENG_FIELD(frame);
    ENG_FIELD(typeRarity);
}

ENG_REFLECT(WindowWin, eng::Component) {
    ENG_FIELD(obj);
    ENG_FIELD(shopButton);
    ENG_FIELD(btnReward);
    ENG_FIELD(btnNoThx);
    ENG_FIELD(countSoft);
    ENG_FIELD(countSoftReward);
    ENG_INJECT(_moneyService);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_popupManager);
    ENG_INJECT(_metaGameManager);
    ENG_METHOD(RewardRequest);
    ENG_METHOD(NoThanks);
}

} // namespace game
