/*
 * Picks one of three payout routes for a bag. The tutorial flag is written before the first
 * payment, so later calls skip that branch, and the other two routes both end in OnRewardFinished.
 */
#include "game/ui/CoinBagHelper.h"

#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/meta/MoneyService.h"
#include "game/ui/RouletRewardManager.h"
#include "game/ui/WindowKit.h"

namespace game {

void CoinBagHelper::TryShowReward() {
    if (eng::PlayerPrefs::GetInt(TutorialKey, 0) == 0) {
        eng::PlayerPrefs::SetInt(TutorialKey, 1);
        OnFirstTutorialFinished.Invoke();
        Pay();
        return;
    }
    // A scene without a roulette is one without videos.
    RouletRewardManager* roulette = RouletRewardManager::Instance();
    if (roulette && WindowKit::IsReady()) {
        // Pay is not called on this route: the roulette receives the amount and pays it, so paying
        // here too would count the bag twice.
        roulette->ShowReward(
            coinsCount, eng::WeakCallback(this, [](CoinBagHelper& self) { self.OnRewardFinished.Invoke(); }));
        return;
    }
    Pay();
    OnRewardFinished.Invoke();
}

void CoinBagHelper::Pay() {
    if (_moneyService) _moneyService->AddSoftMoney(coinsCount);
}

ENG_REFLECT(CoinBagHelper, eng::Component) {
    ENG_FIELD(OnRewardFinished);
    ENG_FIELD(OnFirstTutorialFinished);
    ENG_FIELD(coinsCount);
    ENG_INJECT(_moneyService);
    ENG_METHOD(TryShowReward);
}

} // namespace game
