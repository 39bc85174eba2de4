/*
 * Shows the bonus offer window and turns its buttons into calls on the offer. Both start buttons
 * lead to StartStep, and the offer decides between a free start and a video; on success the offer
 * closes this window, on failure it stays open. Close is the shared exit for the close button, a
 * skipped opening and a started bonus, and it asks the offer to start its countdown. showInter,
 * set by Open, changes what Close and a failed start do.
 */
#include "game/bonus/BonusLevelWindow.h"

#include "engine/core/Log.h"
#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bonus/BonusLevelOffer.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/level/BonusLevelSaveData.h"
#include "game/mechanics/boss/BossSelectHealper.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/PopupSaveData.h"
#include "game/ui/WindowKit.h"

namespace game {

// ---- lifecycle ----

void BonusLevelWindow::Awake() {
    BossChoice();
    // One handler serves both buttons, since the offer itself works out whether the start is free.
    // The handles are kept so that OnDestroy removes these listeners and leaves others alone.
    auto start = eng::WeakCallback(this, &BonusLevelWindow::StartStep);
    if (btnGet) _getListener = btnGet->onClick.AddListener(start);
    if (btnPlay) _playListener = btnPlay->onClick.AddListener(start);
}

void BonusLevelWindow::Start() {
    BossChoice();
    if (_eventManager) _eventManager->Send(PopupInitialize(this, idName, true));
    if (_saveManager) _saveData = _saveManager->GetSaveData<BonusLevelSaveData>();
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<game::OnNextFloorBtnClick>(this, &BonusLevelWindow::OnNextFloorBtnClick);
        _subscribed = true;
    }
    // Gives the close button a plain Close for openings that bring no callback.
    SetCloseAction(nullptr);
}

void BonusLevelWindow::OnDestroy() {
    if (_eventManager && _subscribed)
        _eventManager->Unsubscribe<game::OnNextFloorBtnClick>(this, &BonusLevelWindow::OnNextFloorBtnClick);
    _subscribed = false;
    if (btnGet) btnGet->onClick.RemoveListener(_getListener);
    if (btnPlay) btnPlay->onClick.RemoveListener(_playListener);
}

std::vector<eng::DataIssue> BonusLevelWindow::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!obj) issues.push_back({"obj", "set it to the window's root object (hidden)"});
    if (!offer) issues.push_back({"offer", "set it to the scene's BonusLevelOffer"});
    if (!btnGet) issues.push_back({"btnGet", "set it to the button that starts for a video"});
    if (!btnPlay) issues.push_back({"btnPlay", "set it to the button that starts for free"});
    if (!btnClose) issues.push_back({"btnClose", "set it to the window's close button (hidden)"});
    if (!action) issues.push_back({"action", "set it to an ActionDelay whose action shows the close button"});
    return issues;
}

// ---- the window ----

void BonusLevelWindow::BossChoice() {
    eng::PlayerPrefs::SetInt(BossSelectHealper::BossKey, 0);
    if (blueIcon) blueIcon->SetActive(true);
    if (spiderIcon) spiderIcon->SetActive(false);
}

void BonusLevelWindow::UpdateBtnForFreePlay() {
    // With both buttons set, one is on and the other off. Without an offer it is the video button
    // that shows.
    const bool free = offer && offer->IsFree();
    if (btnPlay) btnPlay->GetGameObject()->SetActive(free);
    if (btnGet) btnGet->GetGameObject()->SetActive(!free);
}

void BonusLevelWindow::Open(bool showInterWhenClose, std::function<void()> onClose) {
    // Set before the early way out, because Close reads it: a skipped window opened with true
    // still shows tapToPlay and sends OnClosePopupInLift.
    showInter = showInterWhenClose;
    if (offer && !offer->CanOffer()) {
        // This level container has no bonus stage: nothing to offer, the sequence goes on at once.
        eng::Log::Info("BonusLevelWindow: the level container has no bonus stage; the window is skipped");
        // StartTimer, called inside Close, stops at its own CanOffer test, so a skipped window
        // starts no countdown.
        Close(std::move(onClose));
        return;
    }
    UpdateBtnForFreePlay();
    // Hidden first, to be shown again by the delayed action below: after CloseButtonDelay when
    // showInter is set, otherwise with a delay of 0.
    if (btnClose) btnClose->GetGameObject()->SetActive(false);
    if (obj) obj->SetActive(true);
    showInter = showInterWhenClose;
    if (showInter && _popupManager) _popupManager->ShowInter(nullptr);
    if (action) action->StartActionInDelay(showInter ? CloseButtonDelay : 0.0f);
    // An empty callback leaves the close button with the listener it already has.
    if (onClose) SetCloseAction(std::move(onClose));
}

void BonusLevelWindow::StartStep() {
    WindowKit::PlayClick();
    if (!offer) return; // named at load
    // Set before the call, because StartBonusLevel can run the failure callback before it returns,
    // as it does without a bonus stage. Set afterwards, the flag would stay true.
    _starting = true;
    // Only a failure arrives here. A successful start ends in Close(nullptr), so the onClose given
    // to Open does not run when a bonus begins.
    offer->StartBonusLevel(eng::WeakCallback(this, [](BonusLevelWindow& self) {
        self._starting = false;
        // Opened directly, the close button now simply closes.
        if (!self.showInter) self.SetCloseAction(nullptr);
    }));
}

void BonusLevelWindow::Close(std::function<void()> onFinish) {
    _starting = false;
    WindowKit::PlayClick();
    if (obj) obj->SetActive(false);
    if (offer) offer->StartTimer();
    // Keeps the window from being shown again until Ripen, or a next-floor click that finds the
    // count spent, sets canShow.
    if (PopupSaveData* entry = WindowKit::Entry(_saveManager, idName)) entry->canShow = false;
    if (_saveManager) _saveManager->Save();
    if (showInter) {
        if (tapToPlay) tapToPlay->SetActive(true);
        if (_eventManager) _eventManager->Send<OnClosePopupInLift>();
    }
    if (_eventManager) _eventManager->Send<OnClosePopup>();
    // Runs last, so whatever it starts finds the window hidden and the closing signals already
    // sent.
    if (onFinish) onFinish();
}

void BonusLevelWindow::SetCloseAction(std::function<void()> onFinish) {
    if (!btnClose) return;
    // Leaves a single listener on the button. Otherwise each Open with a callback would add one
    // more, and one click would run Close several times, with outdated callbacks among them.
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener(
        eng::WeakCallback(this, [onFinish](BonusLevelWindow& self) { self.Close(onFinish); }));
}

void BonusLevelWindow::OnNextFloorBtnClick() {
    if (_saveData && _saveData->IsOfferActive) return; // the offer runs its own countdown
    PopupSaveData* entry = WindowKit::Entry(_saveManager, idName);
    if (!entry) return; // not registered: nothing to count
    // The click that brings the count to 0 does not yet allow the window. From 2, the first click
    // leaves 1, the second leaves 0, and the third sets canShow.
    if (entry->howMuchCompliteLevel <= 0)
        entry->canShow = true;
    else
        entry->howMuchCompliteLevel -= 1;
    if (_saveManager) _saveManager->Save();
}

ENG_REFLECT(BonusLevelWindow, eng::Component) {
    ENG_FIELD(action);
    ENG_FIELD(spiderIcon);
    ENG_FIELD(blueIcon);
    ENG_FIELD(obj);
    ENG_FIELD(offer);
    ENG_FIELD(btnGet);
    ENG_FIELD(btnPlay);
    ENG_FIELD(tapToPlay);
    ENG_FIELD(btnClose);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_popupManager);
    ENG_METHOD(UpdateBtnForFreePlay);
}

} // namespace game
