/*
 * Plays a short scene between floors: Open chooses the floor, SetUp fills the rows and starts the
 * ride, Arrived plays the reward, and a timer ends in Close. OnInjected connects the two event
 * sources and OnRelease disconnects them. The saved ShowedKey flag links one visit to the next: 1
 * sends Open straight to Close, and the next-floor click puts it back to 0. The ride and the timer
 * ignore the game's time scale, so a paused game does not hold them up.
 */
#include "game/ui/ElevatorProgress.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/level/GameController.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/SkinsService.h"
#include "game/ui/FloorUI.h"
#include "game/ui/ShopBtnHelper.h"

namespace game {

namespace {
void SetShowed(int value) { eng::PlayerPrefs::SetInt(ElevatorProgress::ShowedKey, value); }
} // namespace

void ElevatorProgress::OnInjected() {
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<OnNextFloorBtnClick>(this, &ElevatorProgress::ResetShowed);
        _subscribed = true;
    }
    // The controller is remembered along with the token, so OnRelease unsubscribes from the same
    // one, and a repeated injection does not subscribe twice.
    if (GameController* gc = gameController.Get(); gc && !_subscribedController) {
        _subscribedController = gc;
        _nextFloor = gc->OnNextFloor.Subscribe(eng::WeakCallback(this, &ElevatorProgress::Open));
    }
    GetGameObject()->SetActive(false); // the panel starts hidden
}

void ElevatorProgress::OnRelease() {
    if (_eventManager && _subscribed) {
        _eventManager->Unsubscribe<OnNextFloorBtnClick>(this, &ElevatorProgress::ResetShowed);
        _subscribed = false;
    }
    if (GameController* gc = _subscribedController.Get()) gc->OnNextFloor.Unsubscribe(_nextFloor);
    _subscribedController = nullptr;
}

std::vector<eng::DataIssue> ElevatorProgress::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (floors.size() < 2)
        issues.push_back({"floors",
                          "list at least two rows (the scene has five, bottom to top); with fewer the "
                          "rope has no length"});
    eng::CheckEntries(floors, "floors", "a FloorUI row", issues);
    if (!elevator) issues.push_back({"elevator", "set it to the elevator that rides the shaft"});
    if (!rope) issues.push_back({"rope", "set it to the filled rope image above the elevator"});
    if (!tapToPlayObj)
        issues.push_back({"tapToPlayObj", "set it to the tap-to-play control; without it nobody rides on"});
    return issues;
}

void ElevatorProgress::Open() {
    // This floor's reward was shown already (or the panel cannot work): straight to the tap-to-play control.
    if (eng::PlayerPrefs::GetInt(ShowedKey, 0) == 1 || !_data.Usable(*this)) {
        Close();
        return;
    }
    GetGameObject()->SetActive(true);
    // Without a meta manager the stage counts as 0, which lays out floor 1.
    SetUp((_metaGameManager ? _metaGameManager->CurStageNum() : 0) + 1);
    // A countdown left from an earlier opening would close this one too soon.
    StopCoroutine(_closing);
    _closing = StartCoroutine(CloseAfterWait());
}

void ElevatorProgress::SetUp(int floor) {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    const int rows = int(floors.size());
    // Floor 7 gives block 1 and base 5: five rows are numbered 6 to 10, and p below is 2, the
    // third row from the bottom.
    const int block = floor / FloorsPerBlock;
    const int base = block * FloorsPerBlock;
    std::string gift;
    for (int k = 0; k < rows; ++k) {
        FloorUI& row = *floors[k];
        const bool last = k == rows - 1;
        if (last && _skinService && _skinService->GetSkinGift(block, gift)) {
            row.Init(FloorUI::FloorStates::Default, base + k + 1, gift);
            // A gift row marks the reward as shown during layout, before the ride; other rows wait
            // for the reward animation's callback.
            if (row.HasGiftSkin()) SetShowed(1);
        } else {
            row.Init(FloorUI::FloorStates::Default, base + k + 1, "");
            if (block == 0 && k == 0) row.DisableRewardView();
        }
    }
    const int p = floor - base;
    // The ride starts one row below the target. At the start of a block p is 0, so the elevator is
    // already on its target, the bottom row.
    PlaceElevator(std::max(p - 1, 0));
    if (p == 0) floors[0]->SetState(FloorUI::FloorStates::Selected);
    // With five rows and p = 2 the rope starts at 0.75 and shrinks to 0.5 as the elevator rises.
    if (rope) rope->SetFillAmount(RopeFill(p - 1));
    for (int k = 0; k < std::min(p, rows); ++k)
        floors[k]->SetState(FloorUI::FloorStates::Completed);
    if (p >= rows) return;
    if (rope) eng::Tweens::FillTo(rope.Get(), RopeFill(p), RideSeconds).SetIgnoreTimeScale();
    eng::Tweens::MoveY(elevator.Get(), floors[p]->GetTransform()->GetPosition().y, RideSeconds)
        .SetIgnoreTimeScale()
        .OnComplete(eng::WeakCallback(this, [p](ElevatorProgress& self) { self.Arrived(p); }));
}

void ElevatorProgress::Close() {
    // Stops the timer first, so a Close called early is not followed by a second one.
    StopCoroutine(_closing);
    GetGameObject()->SetActive(false);
    if (tapToPlayObj) tapToPlayObj->SetActive(true);
    if (shopButton) shopButton->Activate();
}

void ElevatorProgress::ResetShowed() { SetShowed(0); }

eng::Routine ElevatorProgress::CloseAfterWait() {
    co_await eng::WaitForSecondsRealtime(CloseSeconds);
    Close();
}

float ElevatorProgress::RopeFill(int row) const {
    const float span = float(floors.size()) - 1.0f;
    // The bottom row gives 1 and the top row 0. Row -1, passed when p is 0, would give 1.25 with
    // five rows and is clamped to 1. CheckData asks for two rows because one would make the span
    // zero.
    return std::clamp(1.0f - float(row) / span, 0.0f, 1.0f);
}

void ElevatorProgress::PlaceElevator(int row) {
    eng::Transform* e = elevator.Get();
    eng::Vector3 at = e->GetPosition();
    // Only the height is taken from the row; the elevator keeps its own x and z.
    at.y = floors[row]->GetTransform()->GetPosition().y;
    e->SetPosition(at);
}

void ElevatorProgress::Arrived(int row) {
    FloorUI& floor = *floors[row];
    floor.SetState(FloorUI::FloorStates::Selected);
    const eng::Vector3 end =
        moneyRewardPoint ? moneyRewardPoint->GetPosition() : floor.GetTransform()->GetPosition();
    // Missing points fall back in turn: the centre to the end point, and the end point to the row
    // itself.
    const eng::Vector3 centre = giftCneterPoint ? giftCneterPoint->GetPosition() : end;
    // The callback captures nothing and writes only the saved flag, so it does not depend on this
    // panel.
    floor.RewardAnim(end, centre, 1.0f, [] { SetShowed(1); });
}

ENG_REFLECT(ElevatorProgress, eng::Component) {
    ENG_FIELD(gameController);
    ENG_FIELD(elevator);
    ENG_FIELD(rope);
    ENG_FIELD(floors);
    ENG_FIELD(tapToPlayObj);
    ENG_FIELD(moneyRewardPoint);
    ENG_FIELD(giftCneterPoint);
    ENG_FIELD(shopButton);
    ENG_METHOD(Open);
    ENG_METHOD(Close);
    ENG_INJECT(_metaGameManager);
    ENG_INJECT(_skinService);
    ENG_INJECT(_eventManager);
}

} // namespace game
