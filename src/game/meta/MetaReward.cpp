/*
 * Runs the missing-coins window from opening to claim or close. OpenReward stores the amount and
 * both callbacks, then uses a stored flag to show exactly one of the two claim buttons. A free
 * claim adds the coins, runs the finish callback and closes; the close button hides the window
 * first and then runs the fail callback. _isOpened guards the stored amount and callbacks against
 * a second request while one is on screen.
 */
#include "game/meta/MetaReward.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/MoneyService.h"

namespace game {

void MetaReward::Awake() {
    // The close button goes to CloseAndFail, because Close alone runs no callback.
    if (closeBtn) closeBtn->onClick.AddListener(eng::WeakCallback(this, &MetaReward::CloseAndFail));
    if (claimBtn) claimBtn->onClick.AddListener(eng::WeakCallback(this, &MetaReward::ClaimReward));
    if (claimFreeBtn)
        claimFreeBtn->onClick.AddListener(eng::WeakCallback(this, &MetaReward::ClaimFreeReward));
}

std::vector<eng::DataIssue> MetaReward::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!rewardUI) issues.push_back({"rewardUI", "set it to the window object it shows"});
    if (!closeBtn) issues.push_back({"closeBtn", "set it to the window's close button"});
    if (!claimBtn) issues.push_back({"claimBtn", "set it to the window's claim button"});
    if (!claimFreeBtn) issues.push_back({"claimFreeBtn", "set it to the window's free claim button"});
    return issues;
}

void MetaReward::OpenReward(int coins, std::function<void()> onFinish, std::function<void()> onFail) {
    if (_isOpened) return;
    _curCoins = coins;
    _onFinish = std::move(onFinish);
    _onFail = std::move(onFail);
    if (rewardUI) rewardUI->SetActive(true);
    // Hidden on each opening; in a later offer only the delayed routine brings it back, and the
    // free offer leaves it hidden.
    if (closeBtn) closeBtn->GetGameObject()->SetActive(false);
    for (const auto& label : {coinsLable, coinsLableOnFreeBtn})
        if (label) label->SetText(std::to_string(coins));
    const bool firstTime = eng::PlayerPrefs::GetInt(TutorialKey, 0) == 0;
    if (claimFreeBtn) claimFreeBtn->GetGameObject()->SetActive(firstTime);
    if (claimBtn) claimBtn->GetGameObject()->SetActive(!firstTime);
    if (firstTime) {
        // Set when the offer is shown, not when it is claimed, so a free offer left unclaimed
        // still counts as used.
        eng::PlayerPrefs::SetInt(TutorialKey, 1);
    } else {
        StopCoroutine(_closeLater);
        _closeLater = StartCoroutine(ShowCloseButtonLater());
    }
    _isOpened = true;
}

eng::Routine MetaReward::ShowCloseButtonLater() {
    co_await eng::WaitForSeconds(CloseButtonDelay);
    if (closeBtn) closeBtn->GetGameObject()->SetActive(true);
}

void MetaReward::ClaimReward() {}

void MetaReward::ClaimFreeReward() {
    // Paid before the finish callback, so that the callback already finds the coins in the
    // balance.
    if (_moneyService) _moneyService->AddSoftMoney(_curCoins);
    // The callback may open the window again: it runs on its own copy.
    if (auto finish = std::exchange(_onFinish, {})) finish();
    Close();
}

void MetaReward::CloseAndFail() {
    // Closed first, so _isOpened is false by the time the fail callback runs and it may open a new
    // offer.
    Close();
    if (auto fail = std::exchange(_onFail, {})) fail();
}

void MetaReward::Close() {
    // Without this, a window closed after 1 s and reopened at 1.5 s would get its close button at
    // 2 s, half a second into the new offer.
    StopCoroutine(_closeLater);
    if (rewardUI) rewardUI->SetActive(false);
    _isOpened = false;
}

ENG_REFLECT(MetaReward, eng::Component) {
    ENG_FIELD(rewardUI);
    ENG_FIELD(coinsLable);
    ENG_FIELD(coinsLableOnFreeBtn);
    ENG_FIELD(closeBtn);
    ENG_FIELD(claimBtn);
    ENG_FIELD(claimFreeBtn);
    ENG_INJECT(_moneyService);
    ENG_METHOD(ClaimReward);
    ENG_METHOD(ClaimFreeReward);
    ENG_METHOD(Close);
}

} // namespace game
