/*
 * Sells a room coin by coin: the avatar's enter and leave calls start and stop a paying coroutine,
 * which takes coins from the money service and hands each to AddCoin. The remaining cost drives
 * everything else: the label, the stored preference, IsOpen and the locks of other pads. Awake
 * loads it before any Start runs, because Start asks both this pad and the one it is locked behind
 * whether they are bought. The coin that brings the cost to zero leads to Sold, which ends the
 * paying and raises OnOpen.
 */
#include "game/meta/ShopZone.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/IShop.h"
#include "game/meta/MetaReward.h"
#include "game/meta/MoneyService.h"
#include "game/meta/WorldPointFollower.h"

namespace game {

// Room 3 gives "Room3_cost: ", with the colon and trailing space as part of the key; changing any
// character would orphan the progress already stored.
std::string ShopZone::CostKey(int roomId) { return "Room" + std::to_string(roomId) + "_cost: "; }

// ---- lifecycle ----

void ShopZone::Awake() {
    // Before any pad starts: pads locked behind this one ask whether it is bought.
    LoadCost();
}

void ShopZone::LoadCost() {
    // A room nobody has paid into has no stored value and starts at its full price.
    _currCost = eng::PlayerPrefs::GetInt(CostKey(roomId), startCost);
    if (_currCost <= startCost) return;
    eng::Log::Warning("ShopZone '" + GetGameObject()->GetName() + "': the stored remaining cost " +
                      std::to_string(_currCost) + " of room " + std::to_string(roomId) +
                      " is above its price " + std::to_string(startCost) + "; the price is used");
    // If the price is 60 and 80 is stored, the pad asks for 60. The stored value itself is
    // replaced only when the next coin is paid.
    _currCost = startCost;
}

void ShopZone::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // CheckData reports a pad without content, so Content() is not null here. The content is told
    // the state even for a bought room, before the pad hides itself.
    Content()->Initialize(IsOpen());
    if (IsOpen()) {
        GetGameObject()->SetActive(false);
        return;
    }
    priceCanvas = GetComponentInChildren<eng::Canvas>(true);
    UpdateCostText();
    ShowCostState();
    if (IsLocked()) {
        _unlockSource = lockedFrom;
        // The source pad's cost is already zero when it raises OnOpen, so ShowCostState finds this
        // pad unlocked and swaps in the price and coin icon.
        _unlockToken = lockedFrom->OnOpen.Subscribe(eng::WeakCallback(this, &ShopZone::ShowCostState));
    }
    // The arrow is only for an untouched room: after one paid coin the cost differs from the price
    // and later starts leave it out.
    if (tutorialArrow && _currCost == startCost) {
        StopCoroutine(_tutorialRoutine);
        _tutorialRoutine = StartCoroutine(TutorialArrowRoutine());
        tutorialArrow->GetGameObject()->SetActive(true);
    }
}

void ShopZone::OnDestroy() {
    if (_unlockSource) _unlockSource->OnOpen.Unsubscribe(_unlockToken);
}

std::vector<eng::DataIssue> ShopZone::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!shopObject)
        issues.push_back({"shopObject", "set it to the room content (an OpeningZone) this pad sells"});
    else if (!Content())
        issues.push_back({"shopObject", "'" + shopObject->GetName() +
                                            "' has no room content: add an OpeningZone to it or point at "
                                            "the object that has one"});
    if (rewardPercent > 0 && !reward)
        issues.push_back({"reward", "set it to the missing-coins window, or set rewardPercent to 0"});
    // Two pads under one id would share one stored cost.
    const eng::GameObject* self = GetGameObject();
    // Inactive pads are searched too. If A and B share id 2 and A is listed first, A stops at
    // itself and stays clean, while B reports A.
    for (const ShopZone* other : self->GetWorld()->FindObjectsOfType<ShopZone>(true)) {
        if (other == this) break; // the first pad of an id keeps it
        if (other->roomId == roomId && other->GetGameObject()->GetScene() == self->GetScene())
            issues.push_back({"roomId", "pad '" + other->GetGameObject()->GetName() + "' has room id " +
                                            std::to_string(roomId) + " too; give each pad its own id"});
    }
    return issues;
}

IShop* ShopZone::Content() const { return shopObject ? shopObject->GetComponent<IShop>() : nullptr; }

// ---- price label ----

void ShopZone::UpdateCostText() {
    if (costValueText) costValueText->SetText(std::to_string(_currCost));
}

void ShopZone::ShowCostState() {
    const bool locked = IsLocked();
    if (costValueText) costValueText->GetGameObject()->SetActive(!locked);
    if (icon) icon->SetSprite(locked ? lockedIcon.Get() : coinIcon.Get());
}

eng::Routine ShopZone::TutorialArrowRoutine() {
    for (;;) {
        // The loop has no exit of its own; PlayerSpendingCoins stops it when paying first starts.
        // Waiting for the end of the frame places the arrow after that frame's movement.
        co_await eng::WaitForEndOfFrame();
        WorldPointFollower::Place(tutorialArrow.Get(), GetTransform()->GetPosition() + arrowOffset);
    }
}

// ---- avatar ----

void ShopZone::PlayerSpendingCoins() {
    if (IsLocked()) return; // the pad it stands behind is not bought yet
    _playerOnPad = true;
    // Invoked before the balance is checked, so it also fires for an avatar without coins;
    // _playerOnPad is set in that case too.
    OnStartPayingEvent.Invoke();
    if (!_moneyService || !_moneyService->IsEnoughSoftMoney(1)) return;
    StartPaying();
    if (_tutorialRoutine.IsRunning()) {
        StopCoroutine(_tutorialRoutine);
        if (tutorialArrow) tutorialArrow->GetGameObject()->SetActive(false);
    }
}

void ShopZone::StopPlayerSpending() {
    if (IsLocked()) return;
    _playerOnPad = false;
    OnStopPayingEvent.Invoke();
    StopPaying();
}

// ---- paying ----

void ShopZone::StartPaying() {
    // Stopping the old routine first keeps a single one running; two would take coins at double
    // pace.
    StopCoroutine(_paying);
    _paying = StartCoroutine(PayingRoutine());
}

void ShopZone::StopPaying() { StopCoroutine(_paying); }

// The first coin follows after 0.3 s. Each pass shortens the wait before it pays, so 0.265 s
// follows the first coin, 0.23 s the second, and the 0.02 s floor is reached after the eighth.
eng::Routine ShopZone::PayingRoutine() {
    _spendSpeed = FirstWait;
    co_await eng::WaitForSeconds(FirstWait);
    for (;;) {
        // The service needs no null check: PlayerSpendingCoins starts a routine only with one
        // present, and a reward claim can only follow such a routine. With a price of 50 and
        // rewardPercent 25 the limit is 12.5, so the window opens at 12 coins left but not at 13.
        if (_moneyService->SoftMoney() < 1) {
            // Close to the end, the window offers the rest (a share of the price, not rounded).
            if (reward && double(_currCost) <= double(rewardPercent) / 100.0 * double(startCost))
                reward->OpenReward(_currCost, eng::WeakCallback(this, &ShopZone::OnRewardClaimed));
            co_return;
        }
        _spendSpeed = std::clamp(_spendSpeed - WaitStep, MinWait, FirstWait);
        if (!_moneyService->TrySpendSoftMoney(1)) co_return;
        AddCoin();
        // AddCoin may have sold the pad and hidden it, so there is nothing left to wait for.
        if (IsOpen()) co_return;
        co_await eng::WaitForSeconds(_spendSpeed);
    }
}

void ShopZone::OnRewardClaimed() {
    // The avatar may have walked off while the window was up (keys still move it).
    if (_playerOnPad && !IsOpen() && GetGameObject()->ActiveInHierarchy()) StartPaying();
}

// The new cost is stored before Sold can run, so a bought room is already recorded as 0 when its
// listeners react. Coins come off one at a time from a positive cost, so the test for exactly 0 is
// met once.
void ShopZone::AddCoin() {
    _currCost -= 1;
    UpdateCostText();
    eng::PlayerPrefs::SetInt(CostKey(roomId), _currCost);
    if (!coinSound.empty()) {
        // The pitch follows the current wait, so it changes as the coins speed up; a curve without
        // keys gives the normal pitch.
        const float pitch = pitchMultiplie.keys.empty() ? 1.0f : pitchMultiplie.Evaluate(_spendSpeed);
        eng::AudioManager::Current().PlaySoundAt(coinSound, GetTransform(), 1.0f, pitch, 0.0f, variationName);
    }
    if (_currCost == 0) Sold();
}

// The order matters: the effect is detached before the pad goes inactive, or it would be hidden
// along with it. OnSoldEvent runs while the pad is still active, whereas OnOpen comes last, when
// the pad is hidden and IsOpen is true.
void ShopZone::Sold() {
    StopPaying();
    if (fx) {
        // The sale effect outlives the pad it leaves.
        fx->GetTransform()->SetParent(nullptr, true);
        fx->Play(true);
    }
    OnSoldEvent.Invoke();
    GetGameObject()->SetActive(false);
    if (!confetiSound.empty())
        eng::AudioManager::Current().PlaySoundAt(confetiSound, GetTransform(), 1.0f, 1.0f, 0.0f,
                                                 confetiVariationName);
    OnOpen.Raise();
}

ENG_REFLECT(ShopZone, eng::Component) {
    ENG_FIELD(roomId);
    ENG_FIELD(shopObject);
    ENG_FIELD(startCost);
    ENG_FIELD(costValueText);
    ENG_FIELD(fx);
    ENG_FIELD(OnSoldEvent);
    ENG_FIELD(OnStartPayingEvent);
    ENG_FIELD(OnStopPayingEvent);
    ENG_FIELD(coinSound);
    ENG_FIELD(variationName);
    ENG_FIELD(pitchMultiplie);
    ENG_FIELD(confetiSound);
    ENG_FIELD(confetiVariationName);
    ENG_FIELD(lockedFrom);
    ENG_FIELD(icon);
    ENG_FIELD(coinIcon);
    ENG_FIELD(lockedIcon);
    ENG_FIELD(reward);
    ENG_FIELD(rewardPercent);
    ENG_FIELD(tutorialArrow);
    ENG_FIELD(arrowOffset);
    ENG_INJECT(_moneyService);
    ENG_METHOD(PlayerSpendingCoins);
    ENG_METHOD(StopPlayerSpending);
}

} // namespace game
