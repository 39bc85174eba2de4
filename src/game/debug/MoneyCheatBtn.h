#pragma once
// MoneyCheatBtn: the debug coins button: each click adds moneyCount coins.
// When the level scene unloads it takes back what its own clicks added (not
// below 0), so the panel's coins do not stay while everything earned or spent
// meanwhile does.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class MoneyService;

class MoneyCheatBtn : public baseBtnClickHelper {
    ENG_TYPE(MoneyCheatBtn)
public:
    // Designer data
    int moneyCount = 100;

    // Lifecycle
    void Start() override;
    void OnDestroy() override;

protected:
    void _on_click() override;

private:
    MoneyService* _moneyService = nullptr;
    int _noCheatCoins = -1; // the balance at start; -1 until started
    long long _added = 0;   // coins its clicks really added
};

} // namespace game
