/*
 * Animates a coin label from money-change events. Each event retargets a tween that reads and
 * writes tempValue, and Show copies that number to the label, so a count resumes from what is on
 * screen and not from the event's old value. Start sends the current balance down the same path.
 */
#include "game/ui/SoftPanel.h"

#include "engine/core/WeakCallback.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/meta/MoneyService.h"
#include "game/ui/WindowKit.h"

namespace game {

void SoftPanel::OnInjected() {
    if (!_moneyService || _listening) return;
    _listening =
        _moneyService->OnChangedCoinsEvent.Subscribe(eng::WeakCallback(this, &SoftPanel::UpdateValue));
}

void SoftPanel::OnRelease() {
    if (!_moneyService || !_listening) return;
    _moneyService->OnChangedCoinsEvent.Unsubscribe(_listening);
    _listening = {};
}

void SoftPanel::Start() {
    if (!_moneyService) return;
    const int balance = _moneyService->SoftMoney();
    UpdateValue(balance, balance);
}

void SoftPanel::UpdateValue(int, int newValue) {
    // The tween is tagged with this component; killing by that tag ends the run in progress, which
    // would otherwise write tempValue alongside the new one.
    eng::Tweens::Kill(this);
    eng::Tweens::To([this] { return tempValue; }, [this](int v) { Show(v); }, newValue, RunTime, this)
        .SetIgnoreTimeScale(true);
}

void SoftPanel::Show(int value) {
    tempValue = value;
    if (countSoft) countSoft->SetText(WindowKit::Format("{0}", value));
}

ENG_REFLECT(SoftPanel, eng::Component) {
    ENG_FIELD(countSoft);
    ENG_INJECT(_moneyService);
}

} // namespace game
