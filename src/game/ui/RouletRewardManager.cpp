/*
 * Runs a reward panel whose pointer position picks a multiplier. ShowReward stores the amount and
 * the continuation, then starts two routines: UpdateMultiplied refreshes the label every frame
 * from the arrow's place, and ShowCloseLater reveals the close control. Close stops the refresh,
 * pays and hands control back through the continuation.
 */
#include "game/ui/RouletRewardManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/meta/MoneyService.h"
#include "game/ui/WindowKit.h"

namespace game {

eng::Ref<RouletRewardManager> RouletRewardManager::_instance;

RouletRewardManager* RouletRewardManager::Instance() { return _instance.Get(); }

void RouletRewardManager::Awake() {
    _instance = this;
    if (youGetCoinsLable) _labelTemplate = youGetCoinsLable->GetText();
}

void RouletRewardManager::OnDestroy() {
    // Another panel may have become the instance since; only the current one may empty the slot.
    if (_instance.Get() == this) _instance = nullptr;
}

std::vector<eng::DataIssue> RouletRewardManager::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!rewardUI) issues.push_back({"rewardUI", "set it to the panel object it shows"});
    if (!arrow) issues.push_back({"arrow", "set it to the swinging pointer whose local x picks the zone"});
    if (rewardArrowPositions.empty())
        issues.push_back({"rewardArrowPositions", "add at least one zone (From < To, with its Multiplier)"});
    // ZoneAt needs From < x <= To, so a zone with equal or reversed ends could never be hit.
    for (size_t i = 0; i < rewardArrowPositions.size(); ++i)
        if (!(rewardArrowPositions[i].From < rewardArrowPositions[i].To))
            issues.push_back({"rewardArrowPositions[" + std::to_string(i) + "]",
                              "the zone is empty: make From smaller than To"});
    return issues;
}

void RouletRewardManager::ShowReward(int baseCoins, std::function<void()> onRewardFinished) {
    _baseCoins = baseCoins;
    // A continuation still held from an earlier showing is dropped here without being run.
    _onRewardFinished = std::move(onRewardFinished);
    if (youGetCoinsLable) youGetCoinsLable->SetText(WindowKit::Format(_labelTemplate, baseCoins));
    if (rewardUI) rewardUI->SetActive(true);
    // Stopping the old loop keeps a restart from leaving two of them writing the same label.
    StopCoroutine(_update);
    _update = StartCoroutine(UpdateMultiplied());
    if (arrow) {
        eng::Vector3 p = arrow->GetLocalPosition();
        // Each showing starts from local x 0; height and depth stay as the scene set them.
        arrow->SetLocalPosition({0.0f, p.y, p.z});
    }
    if (arrowTween) arrowTween->RestartById("first");
    if (closeBtnObj) closeBtnObj->SetActive(false);
    StopCoroutine(_closeLater);
    _closeLater = StartCoroutine(ShowCloseLater());
}

// The lower end is excluded, so touching zones never share a point: with 0 to 50 and 50 to 100, x
// = 50 falls in the first and x = 0 in neither. Where zones overlap, the earlier entry wins.
const RouletRewardManager::RewardArrowPositions* RouletRewardManager::ZoneAt(float x) const {
    for (const RewardArrowPositions& zone : rewardArrowPositions)
        if (zone.From < x && x <= zone.To) return &zone;
    return nullptr;
}

void RouletRewardManager::ShowMultiplied() {
    if (!arrow) return;
    const RewardArrowPositions* zone = ZoneAt(arrow->GetLocalPosition().x);
    if (!zone) return; // outside every zone: the label keeps its last value
    // Fractions are rounded down: 25 coins at 1.5 give 37.5, shown as 37.
    _multipliedCoins = int(std::floor(zone->Multiplier * float(_baseCoins)));
    if (coinslable) coinslable->SetText(std::to_string(_multipliedCoins));
}

// The loop has no end of its own and runs until Close or the next ShowReward stops it.
eng::Routine RouletRewardManager::UpdateMultiplied() {
    for (;;) {
        ShowMultiplied();
        co_await eng::NextFrame();
    }
}

eng::Routine RouletRewardManager::ShowCloseLater() {
    co_await eng::WaitForSeconds(CloseButtonDelay);
    if (closeBtnObj) closeBtnObj->SetActive(true);
}

void RouletRewardManager::Close() {
    if (rewardUI) rewardUI->SetActive(false);
    StopCoroutine(_update);
    if (_moneyService) _moneyService->AddSoftMoney(_baseCoins);
    // The continuation may open the panel again: it runs on its own copy.
    if (auto finished = std::exchange(_onRewardFinished, {})) finished();
}

void RouletRewardManager::ClaimReward() {}

ENG_REFLECT_NESTED(RouletRewardManager, RewardArrowPositions, eng::Record) {
    ENG_FIELD(From);
    ENG_FIELD(To);
    ENG_FIELD(Multiplier);
}

ENG_REFLECT(RouletRewardManager, eng::Component) {
    ENG_FIELD(rewardUI);
    ENG_FIELD(arrow);
    ENG_FIELD(arrowTween);
    ENG_FIELD(coinslable);
    ENG_FIELD(youGetCoinsLable);
    ENG_FIELD(closeBtnObj);
    ENG_FIELD(rewardArrowPositions);
    ENG_INJECT(_moneyService);
    ENG_METHOD(Close);
    ENG_METHOD(ClaimReward);
}

} // namespace game
