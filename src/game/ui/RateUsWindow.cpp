/*
 * Shows a star rating window and keeps a saved countdown that tells when it may be offered again.
 * CountDown lowers the count on each OnNextFloorBtnClick and at the end of FirstLoadStep, while
 * Rate and Close set it anew through SetEntry. Open resets the flags, the stars and the later
 * button for a showing, which ends in Close, reached from the later button or from CloseLater
 * after a rating. Open has to come first, since Close does nothing unless _isOpen is set.
 */
#include "game/ui/RateUsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/PopupManagerSaveData.h"
#include "game/meta/RateUsService.h"
#include "game/ui/Star.h"
#include "game/ui/WindowKit.h"

namespace game {

bool RateUsWindow::s_isGameLoad = true;

void RateUsWindow::Awake() {
    // IdStar is the zero-based place in the list, the same numbering that SetActiveStar uses.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->IdStar = int(i);
}

void RateUsWindow::OnEnable() { RestartLaterWait(false); }

void RateUsWindow::OnInjected() {
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<OnNextFloorBtnClick>(this, &RateUsWindow::CountDown);
    _subscribed = true;
}

void RateUsWindow::OnRelease() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<OnNextFloorBtnClick>(this, &RateUsWindow::CountDown);
    _subscribed = false;
}

std::vector<eng::DataIssue> RateUsWindow::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!obj) issues.push_back({"obj", "set it to the window object it shows"});
    if (!btnLater)
        issues.push_back({"btnLater", "set it to the later button; without it the window never closes"});
    if (!btnRate) issues.push_back({"btnRate", "set it to the rate button"});
    if (stars.empty()) issues.push_back({"stars", "list the five Star objects in order"});
    for (size_t i = 0; i < stars.size(); ++i)
        if (!stars[i])
            issues.push_back({"stars[" + std::to_string(i) + "]", "the entry is empty; set it to a Star"});
    return issues;
}

void RateUsWindow::Start() {
    if (_eventManager) _eventManager->Send(PopupInitialize(this, idName, true));
    if (btnLater) {
        // Before Open has run, a click here does nothing because _isOpen is false; Open replaces
        // this listener with one that carries the callback.
        btnLater->onClick.RemoveAllListeners();
        btnLater->onClick.AddListener(eng::WeakCallback(this, [](RateUsWindow& self) { self.Close({}); }));
    }
    // _countStar is read at the moment of the click, so the latest star selection is the one that
    // gets rated.
    if (btnRate)
        btnRate->onClick.AddListener(
            eng::WeakCallback(this, [](RateUsWindow& self) { self.Rate(self._countStar); }));
    if (s_isGameLoad) StartCoroutine(FirstLoadStep());
}

eng::Routine RateUsWindow::FirstLoadStep() {
    // Windows of several scenes may be waiting here together; the first to finish clears the flag
    // and the others stop at the check below.
    co_await eng::WaitForSeconds(FirstLoadDelay);
    if (!s_isGameLoad) co_return; // another level scene of this run took it
    s_isGameLoad = false;
    CountDown();
}

// The step that finds the count at zero sets canShow, not the one that reaches zero: from 3, three
// steps give 2, 1 and 0, and the fourth sets canShow.
void RateUsWindow::CountDown() {
    if (IsDestroyRequested()) return;
    PopupSaveData* entry = Entry();
    if (!entry) return;
    const bool rated = _rateUsService && _rateUsService->IsRateUsHide();
    if (!rated && entry->howMuchCompliteLevel > 0)
        entry->howMuchCompliteLevel -= 1;
    else
        entry->canShow = true;
    if (_saveManager) _saveManager->Save();
}

void RateUsWindow::RestartLaterWait(bool showAtOnce) {
    if (btnLater) btnLater->GetGameObject()->SetActive(showAtOnce);
    // OnEnable and Open both come through here; an older wait left running would reveal the button
    // too early for the new showing.
    StopCoroutine(_laterWait);
    _laterWait = StartCoroutine(ShowLaterButton());
}

eng::Routine RateUsWindow::ShowLaterButton() {
    co_await eng::WaitForSeconds(LaterDelay);
    if (btnLater) btnLater->GetGameObject()->SetActive(true);
}

void RateUsWindow::Open(bool showInterWnenClose, std::function<void()> onClose) {
    showInter = showInterWnenClose;
    _isOpen = true;
    _rated = false;
    // With showInter true the button is hidden and comes after LaterDelay; with false it is there
    // at once.
    RestartLaterWait(!showInter);
    if (btnLater) {
        // Clearing first leaves one listener per showing instead of one more for every Open.
        btnLater->onClick.RemoveAllListeners();
        _onClose = std::move(onClose);
        // The callback is moved out of _onClose as it is handed over, so the later button and
        // CloseLater cannot both run it.
        btnLater->onClick.AddListener(eng::WeakCallback(
            this, [](RateUsWindow& self) { self.Close(std::exchange(self._onClose, {})); }));
    }
    if (showInter && _popupManager) _popupManager->ShowInter({});
    // A showing after a rating starts with the stars again, not the thanks.
    if (StarObj) StarObj->SetActive(true);
    if (TextThx) TextThx->SetActive(false);
    // Index 4 lights all five stars, so a player who touches none of them rates with 5.
    SetActiveStar(4, true);
    if (obj) obj->SetActive(true);
}

// count is an index, not an amount: 2 lights stars 0, 1 and 2 and makes _countStar 3. The second
// parameter is ignored.
void RateUsWindow::SetActiveStar(int count, bool) {
    _countStar = count + 1;
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->StarActive(int(i) <= count);
}

void RateUsWindow::Rate(int countStar) {
    if (_rated) return; // one rating per showing
    _rated = true;
    WindowKit::PlayClick();
    if (StarObj) StarObj->SetActive(false);
    if (TextThx) TextThx->SetActive(true);
    // Keeps a later button that is not out yet from appearing beside the thanks.
    StopCoroutine(_laterWait);
    if (_rateUsService) _rateUsService->OpenPage(countStar);
    // Saved right away, so a wait of 2 is stored even if the game ends before CloseLater; Close
    // then overwrites it with 3.
    SetEntry(false, 2);
    if (showInter && tapToPlay) tapToPlay->SetActive(true);
    StartCoroutine(CloseLater());
}

eng::Routine RateUsWindow::CloseLater() {
    co_await eng::WaitForSeconds(CloseAfterRating);
    Close(std::exchange(_onClose, {}));
}

void RateUsWindow::Close(std::function<void()> onFinish) {
    if (!_isOpen) return; // the later button and the timed close after a rating close it once
    _isOpen = false;
    WindowKit::PlayClick();
    if (obj) obj->SetActive(false);
    // Saved before the signals and the callback, so they run with the new count in place.
    SetEntry(false, 3);
    if (showInter) {
        if (tapToPlay) tapToPlay->SetActive(true);
        // ShopBtnHelper listens to this signal to bring its button back.
        if (_eventManager) _eventManager->Send<OnClosePopupInLift>();
    }
    if (_eventManager) _eventManager->Send<OnClosePopup>();
    if (onFinish) onFinish();
    _onClose = {};
}

PopupSaveData* RateUsWindow::Entry() { return WindowKit::Entry(_saveManager, idName); }

void RateUsWindow::SetEntry(bool canShow, int floors) {
    PopupSaveData* entry = Entry();
    if (!entry) return;
    entry->canShow = canShow;
    entry->howMuchCompliteLevel = floors;
    _saveManager->Save();
}

ENG_REFLECT(RateUsWindow, eng::Component) {
    ENG_FIELD(stars);
    ENG_FIELD(StarObj);
    ENG_FIELD(TextThx);
    ENG_FIELD(btnLater);
    ENG_FIELD(btnRate);
    ENG_FIELD(obj);
    ENG_FIELD(tapToPlay);
    ENG_INJECT(_rateUsService);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_popupManager);
    ENG_METHOD(Rate);
}

} // namespace game
