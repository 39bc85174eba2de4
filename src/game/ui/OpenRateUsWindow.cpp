/*
 * Keeps a button visible only until the rate-us service reports IsRateUsHide: Start checks this
 * once, and OnDecision checks it again on every RateUsDecisionEvent. A click sets the service's
 * IsNeedShow while the offer is still open, then asks the popup manager for RateUsWindow.
 */
#include "game/ui/OpenRateUsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/RateUsService.h"
#include "game/ui/RateUsWindow.h"

namespace game {

void OpenRateUsWindow::Start() {
    if (_rateUsService && _rateUsService->IsRateUsHide()) GetGameObject()->SetActive(false);
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<RateUsDecisionEvent>(this, &OpenRateUsWindow::OnDecision);
    _subscribed = true;
}

void OpenRateUsWindow::OnDestroy() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<RateUsDecisionEvent>(this, &OpenRateUsWindow::OnDecision);
    _subscribed = false;
}

// The signal carries no outcome, so the service is asked for it; a decision that leaves the offer
// open changes nothing here.
void OpenRateUsWindow::OnDecision() {
    if (IsDestroyRequested() || !_rateUsService || !_rateUsService->IsRateUsHide()) return;
    if (_btn) _btn->SetEnabled(false);
    GetGameObject()->SetActive(false);
}

void OpenRateUsWindow::_on_click() {
    if (_rateUsService && !_rateUsService->IsRateUsHide()) _rateUsService->IsNeedShow = true;
    if (_popupManager) _popupManager->OpenPopup(RateUsWindow::idName, {});
}

ENG_REFLECT(OpenRateUsWindow, baseBtnClickHelper) {
    ENG_INJECT(_eventManager);
    ENG_INJECT(_rateUsService);
    ENG_INJECT(_popupManager);
}

} // namespace game
