#include "game/debug/MoneyCheatBtn.h"

#include <algorithm>

#include "game/meta/MoneyService.h"

namespace game {

void MoneyCheatBtn::Start() {
    if (_moneyService) _noCheatCoins = _moneyService->SoftMoney();
}

void MoneyCheatBtn::_on_click() {
    if (!_moneyService) return;
    const int before = _moneyService->SoftMoney();
    _moneyService->AddSoftMoney(moneyCount);
    // A refused amount (negative, or past the largest balance) added nothing.
    _added += _moneyService->SoftMoney() - before;
}

void MoneyCheatBtn::OnDestroy() {
    // Never started, or its clicks added nothing: nothing to take back.
    if (!_moneyService || _noCheatCoins == -1 || _added <= 0) return;
    const long long balance = _moneyService->SoftMoney();
    _moneyService->SetSoftMoney(int(std::max(0LL, balance - _added)));
}

ENG_REFLECT(MoneyCheatBtn, baseBtnClickHelper) {
    ENG_FIELD(moneyCount);
    ENG_INJECT(_moneyService);
}

} // namespace game
