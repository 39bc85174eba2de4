/*
 * Changes the coin balance and tells listeners about it. Each change notes the old balance, writes
 * through the setter, which ignores negative values, and raises the event with the balance read
 * back, so listeners see what is really stored. Spending saves before the event is raised; adding
 * and setting save after it.
 */
#include "game/meta/MoneyService.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/framework/SaveManager.h"

namespace game {

MoneyService::MoneyService(eng::Container& container)
    : _saveManager(container.Resolve<SaveManager>()) {}

void MoneyService::Initialize() { _saveData = _saveManager->GetSaveData<MoneySaveData>(); }

MoneySaveData& MoneyService::SaveData() {
    // Fetched on first use as well, so a call that comes before Initialize still works.
    if (!_saveData) _saveData = _saveManager->GetSaveData<MoneySaveData>();
    return *_saveData;
}

int MoneyService::SoftMoney() { return SaveData().SoftMoney(); }
int MoneyService::HardMoney() { return SaveData().HardMoney(); }

void MoneyService::AddSoftMoney(int money) {
    if (money < 0) {
        eng::Log::Error("Cant add negative value");
        return;
    }
    MoneySaveData& save = SaveData();
    int old = save.SoftMoney();
    // In 64 bits, so that a huge reward cannot wrap the balance around (a stored balance may be negative).
    int64_t sum = int64_t(old) + money;
    // With 2147483600 coins, adding 100 gives 2147483700, above the limit of 2147483647, so
    // nothing is written and the event carries 2147483600 twice.
    if (sum <= std::numeric_limits<int>::max()) save.SetSoftMoney(int(sum));
    eng::Log::Info("MoneyService: " + std::to_string(money) + " coins earned");
    OnChangedCoinsEvent.Raise(old, save.SoftMoney());
    _saveManager->Save();
}

bool MoneyService::TrySpendSoftMoney(int money) {
    // A negative price (a missing price reads as the lowest integer) would pay the player.
    if (money < 0) {
        eng::Log::Error("Cant spend negative value");
        return false;
    }
    MoneySaveData& save = SaveData();
    int old = save.SoftMoney();
    // A price equal to the balance passes: 200 coins pay a price of 200 and leave 0.
    if (old < money) return false;
    save.SetSoftMoney(old - money);
    _saveManager->Save();
    OnChangedCoinsEvent.Raise(old, save.SoftMoney());
    return true;
}

void MoneyService::SetSoftMoney(int money) {
    MoneySaveData& save = SaveData();
    int old = save.SoftMoney();
    save.SetSoftMoney(money);
    OnChangedCoinsEvent.Raise(old, save.SoftMoney());
    _saveManager->Save();
}

// Only asks and reserves nothing; the payment itself is checked again in TrySpendSoftMoney.
bool MoneyService::IsEnoughSoftMoney(int amount) {
    int balance = SaveData().SoftMoney();
    if (balance < amount) IsNotEnoughCoinsEvent.Raise();
    return balance >= amount;
}

} // namespace game
