#pragma once
// CoinBagHelper: a coin bag in a room. Its pick-up pays coinsCount coins:
// the very first bag ever ("CoinBagTutorial" still 0) pays at once and runs
// OnFirstTutorialFinished; later ones open the roulette when a rewarded
// video is ready (the roulette pays on close and then OnRewardFinished
// runs), else pay at once and run OnRewardFinished.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class MoneyService;

class CoinBagHelper : public eng::Component {
    ENG_TYPE(CoinBagHelper)
public:
    static constexpr const char* TutorialKey = "CoinBagTutorial";

    // Designer data
    eng::EventList<> OnRewardFinished;
    eng::EventList<> OnFirstTutorialFinished;
    int coinsCount = 50;

    // Bound to the bag's pick-up.
    void TryShowReward();

private:
    void Pay();

    MoneyService* _moneyService = nullptr;
};

} // namespace game
