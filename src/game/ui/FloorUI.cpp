/*
 * Keeps one row's look and reward in step with the state it is given. Init resets the row, looks
 * the gift id up through the skin service and hands over to SetState, which repaints from two
 * flags: whether the row holds a gift and whether its coin display is switched off. RewardAnim
 * later chooses the gift or the coin path by the same gift flag, and both paths credit the player
 * at the end of a tween, just before onComplete runs. If the coin object or the gift's back is
 * unset, there is nothing to animate and the payout happens at once.
 */
#include "game/ui/FloorUI.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"

namespace game {

namespace {
// Unset references are skipped, so a row prefab may leave out parts of its display.
void Show(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
// Switches the whole object that carries the component, not just the component itself.
template <class C>
void ShowOwner(const eng::Ref<C>& part, bool shown) {
    if (part) part->GetGameObject()->SetActive(shown);
}
} // namespace

std::vector<eng::DataIssue> FloorUI::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!floorNumberText)
        issues.push_back({"floorNumberText", "set it to the text that shows the floor number"});
    if (!coinsRewardObject) issues.push_back({"coinsRewardObject", "set it to the coin reward display"});
    // Checks the entries of the list one by one; the other references are optional here because
    // the code that uses them tests for null.
    eng::CheckEntries(lines, "lines", "an image of the row", issues);
    return issues;
}

// Can be called again to reuse the row: the flags and the gift id are cleared first, so nothing
// carries over from an earlier floor. This also undoes DisableRewardView, which therefore has to
// be called after Init. The floor number is printed as passed, with no offset added.
void FloorUI::Init(FloorStates state, int floor, const std::string& giftSkinId) {
    _hasGiftSkin = false;
    _rewardViewDisabled = false;
    _giftSkinId.clear();
    _floor = floor;
    if (coinsRewardText) coinsRewardText->SetText(fmt::format("+{0}", coinsReward));
    if (floorNumberText) floorNumberText->SetText(fmt::format("Floor <size=35>{0}", floor));
    if (!giftSkinId.empty()) {
        if (_skinService && _skinService->GetSkinData(giftSkinId)) {
            _giftSkinId = giftSkinId;
            _hasGiftSkin = true;
            // Needed for a gift row that starts as Selected, because that branch of SetState
            // leaves the coin display untouched.
            ShowCoinReward(false);
        } else {
            // A gift the catalogue cannot show or grant: the row keeps its coins.
            eng::Log::Warning("FloorUI: the gift skin '" + giftSkinId +
                              "' is not in the skin catalogue; floor " + std::to_string(floor) +
                              " pays coins");
        }
    }
    // Comes last because SetState reads the gift flag settled above.
    SetState(state);
}

void FloorUI::SetState(FloorStates state) {
    _currentState = state;
    Show(floorCompletedMark, false);
    switch (state) {
    case FloorStates::Completed:
        Colour(completedColor);
        if (!_rewardViewDisabled) {
            ShowCoinReward(true);
            TintCoinReward(grayColor);
        }
        break;
    case FloorStates::Selected:
        Colour(currenColor);
        // A gift row keeps whatever its display showed before; only the colour changes.
        if (!_hasGiftSkin && !_rewardViewDisabled) ShowCoinReward(true);
        break;
    case FloorStates::Default:
        Colour(defaultColor);
        if (!_hasGiftSkin) {
            Show(giftIcon, false);
            ShowOwner(giftCompletedIcon, false);
            ShowOwner(giftBack, false);
            // The flag is tested again on every state change, otherwise a later SetState would
            // bring back a display that DisableRewardView had hidden.
            if (!_rewardViewDisabled) {
                ShowCoinReward(true);
                TintCoinReward(eng::Color::White());
            }
        } else {
            // The opening animation leaves the back scaled up to 50, so the closed look has to
            // restore scale 1 before the back is shown again.
            if (giftBack) giftBack->SetLocalScale({1.0f, 1.0f, 1.0f});
            Show(giftIcon, true);
            ShowOwner(giftBack, true);
            SetGiftBackSorting(false);
            ShowOwner(giftCompletedIcon, false);
            ShowCoinReward(false);
        }
        break;
    }
}

// Sets a flag besides hiding the objects, so that later SetState calls respect it; the flag lasts
// until the next Init.
void FloorUI::DisableRewardView() {
    ShowCoinReward(false);
    _rewardViewDisabled = true;
}

void FloorUI::RewardAnim(eng::Vector3 endPos, eng::Vector3 /*centerPos*/, float /*time*/,
                         std::function<void()> onComplete) {
    if (_hasGiftSkin)
        GiftAnim(std::move(onComplete));
    else
        CoinAnim(endPos, std::move(onComplete));
}

// Opens the gift: the icon disappears, the back grows for 1.1 seconds, and then the callback swaps
// it for the skin's preview and starts the trial. The trial is started before onComplete runs, so
// the caller can rely on it there.
void FloorUI::GiftAnim(std::function<void()> onComplete) {
    // Without the gift display there is nothing to open: no trial, no completion.
    if (!giftIcon) return;
    // The back's canvas gets its own sorting while it grows, and SetState turns that off again for
    // a closed gift.
    SetGiftBackSorting(true);
    giftIcon->SetActive(false);
    auto opened = eng::WeakCallback(this, [onComplete](FloorUI& self) {
        ShowOwner(self.giftBack, false);
        const SkinsConfig::HandSkinData* skin =
            self._skinService ? self._skinService->GetSkinData(self._giftSkinId) : nullptr;
        if (self.giftCompletedIcon && skin) self.giftCompletedIcon->SetSprite(skin->PreviewImage.Get());
        if (self._skinService) self._skinService->SetSkinTemp(self._giftSkinId);
        ShowOwner(self.giftCompletedIcon, true);
        if (onComplete) onComplete();
    });
    // With no back to scale there is no tween to wait for, so the result is applied straight away.
    if (!giftBack) {
        opened();
        return;
    }
    eng::Tweens::Scale(giftBack.Get(), 50.0f, 1.1f).SetIgnoreTimeScale().OnComplete(opened);
}

// Pays through copies of the coin object that pop up, scatter and fly to endPos. The money is
// added once, on arrival of the first copy made, and the amount is coinsReward as it stands at
// that moment.
void FloorUI::CoinAnim(eng::Vector3 endPos, std::function<void()> onComplete) {
    auto pay = eng::WeakCallback(this, [onComplete](FloorUI& self) {
        if (self._moneyService) self._moneyService->AddSoftMoney(self.coinsReward);
        eng::Log::Info("FloorUI: floor " + std::to_string(self._floor) + " paid " +
                       std::to_string(self.coinsReward) + " coins");
        if (onComplete) onComplete();
    });
    eng::GameObject* coin = coinsRewardObject.Get();
    if (!coin) {
        pay();
        return;
    }
    coin->SetActive(true);
    eng::Transform* parent = coin->GetTransform()->GetParent();
    for (int i = 0; i < CoinCopies; ++i) {
        eng::GameObject* copy = eng::Instantiate(coin, parent);
        eng::Transform* t = copy->GetTransform();
        // One random offset is shared by a copy's tweens, so that its steps stay in order while
        // the copies differ from one another. With d = 0.1 the scatter runs from 0.1 to 0.35 s and
        // the flight from 1.1 to 1.45 s.
        const float d = eng::Random::Range(-0.1f, 0.1f);
        t->SetLocalScale({0.0f, 0.0f, 0.0f});
        eng::Tweens::Scale(t, 0.7f, 0.2f).SetEase(eng::Ease::OutBounce).SetDelay(d).SetIgnoreTimeScale();
        eng::Tweens::PunchRotation(t, {0.0f, eng::Random::Range(-150.0f, 150.0f), 0.0f}, d + 0.5f, 10, 1.0f)
            .SetIgnoreTimeScale();
        // Relative move: the copy drifts up to 75 units per axis from where it was created, in a
        // random direction.
        eng::Tweens::Move(t, eng::Random::OnUnitSphere() * 75.0f, 0.25f)
            .SetRelative()
            .SetDelay(d)
            .SetIgnoreTimeScale();
        eng::Ref<eng::GameObject> copyRef = copy;
        eng::Tweens::Move(t, endPos, 0.35f)
            .SetDelay(d + 1.0f)
            .SetIgnoreTimeScale()
            .OnComplete([copyRef, pay, first = i == 0] {
                if (copyRef) eng::Destroy(copyRef.Get());
                // Stands outside the test above, so the payout does not depend on the copy still
                // existing. Without the first-copy condition the row would pay CoinCopies times.
                if (first) pay();
            });
    }
    // Greys the original at once, while its copies are still in flight; they were made before the
    // tint.
    TintCoinReward(grayColor);
}

void FloorUI::Colour(eng::Color c) {
    if (floorNumberText) floorNumberText->SetColor(c);
    for (const auto& line : lines)
        if (line) line->SetColor(c);
}

void FloorUI::ShowCoinReward(bool shown) {
    Show(coinsRewardObject, shown);
    ShowOwner(coinsRewardText, shown);
}

void FloorUI::TintCoinReward(eng::Color c) {
    if (coinsRewardText) coinsRewardText->SetColor(c);
    if (coinsRewardObject)
        if (auto* image = coinsRewardObject->GetComponent<eng::Image>()) image->SetColor(c);
}

// Does nothing when the back has no canvas of its own.
void FloorUI::SetGiftBackSorting(bool on) {
    if (!giftBack) return;
    if (auto* canvas = giftBack->GetGameObject()->GetComponent<eng::Canvas>()) canvas->SetOverrideSorting(on);
}

ENG_REFLECT(FloorUI, eng::Component) {
    ENG_FIELD(completedColor);
    ENG_FIELD(currenColor);
    ENG_FIELD(defaultColor);
    ENG_FIELD(grayColor);
    ENG_FIELD(floorNumberText);
    ENG_FIELD(lines);
    ENG_FIELD(coinsReward);
    ENG_FIELD(coinsRewardObject);
    ENG_FIELD(coinsRewardText);
    ENG_FIELD(giftIcon);
    ENG_FIELD(giftCompletedIcon);
    ENG_FIELD(giftBack);
    ENG_FIELD(floorCompletedMark);
    ENG_INJECT(_skinService);
    ENG_INJECT(_moneyService);
}

} // namespace game
