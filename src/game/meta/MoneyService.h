#pragma once
// MoneyService: the player's soft coins, the game's only currency. Windows,
// rewards and the hub add coins; the shop, the merge board and the hub zones
// spend them; coin counters follow OnChangedCoinsEvent. The balance lives in
// MoneySaveData (main save group).

#include <functional>
#include <memory>

#include "engine/di/Container.h"
#include "engine/event/Event.h"
#include "game/meta/MoneySaveData.h"

namespace game {

class SaveManager;

class MoneyService {
public:
    // Listener of a balance change.
    using ChangeMoneyValueAction = std::function<void(int oldValue, int newValue)>;

    MoneyService() = default;
    explicit MoneyService(SaveManager* saveManager)
        : _saveManager(saveManager) {}
    // Made by the container, which hands it the save registry.
    explicit MoneyService(eng::Container& container);

    // Lifecycle (container call)
    void Initialize();

    // Balance
    int SoftMoney();
    int HardMoney();
    // Adds earned coins; a negative amount is refused with an error. A sum past the largest balance
    // leaves the balance as it was (the event still reports it).
    void AddSoftMoney(int money);
    // Pays when the balance suffices; false (nothing changes) otherwise, and for a negative amount.
    bool TrySpendSoftMoney(int money);
    // Replaces the balance; a negative value leaves it unchanged (the event still reports it).
    void SetSoftMoney(int money);
    // Whether the balance covers amount; raises IsNotEnoughCoinsEvent when it does not.
    bool IsEnoughSoftMoney(int amount);

    // Events, raised synchronously inside the call that changed the balance
    eng::Event<int, int> OnChangedCoinsEvent; // old balance, new balance
    eng::Event<> IsNotEnoughCoinsEvent;

private:
    MoneySaveData& SaveData();

    SaveManager* _saveManager = nullptr;
    std::shared_ptr<MoneySaveData> _saveData;
};

} // namespace game
