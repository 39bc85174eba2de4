/*
 * Prepares a room's trigger list and forwards designer actions to the GameController above it, or
 * through that controller to the player's hands and camera. Start looks the controller up and
 * caches it for the later actions. Delays either go on to the controller or the camera as
 * arguments or run here as coroutines. With no controller, the forwarded part of an action does
 * nothing.
 */
#include "game/level/Stage.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameController.h"
#include "game/player/CameraMoveController.h"
#include "game/player/Hand.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// The elevator's ride before the floor signal.
constexpr float kRideSeconds = 3.0f;
} // namespace

void Stage::Start() {
    _gameController = GetComponentInParent<GameController>(true);
    if (!playerPoint && GetTransform()->GetChildCount() > 0) playerPoint = GetTransform()->GetChild(0);
    // Entries already in the list are discarded; it is rebuilt from the child triggers with
    // initializeOnStart set, then put in priority order.
    mechTriggers.clear();
    for (MechTrigger* trigger : GetComponentsInChildren<MechTrigger>(false))
        if (trigger->initializeOnStart) mechTriggers.emplace_back(trigger);
    Sort();
}

std::vector<eng::DataIssue> Stage::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (stageLength < 0.0f)
        issues.push_back({"stageLength", "set it to the room's length along the forward axis, 0 or more"});
    if (!playerPoint && GetTransform()->GetChildCount() == 0)
        issues.push_back({"playerPoint", "set it to the player's standpoint; the room has no child to stand "
                                         "at either"});
    return issues;
}

eng::Transform* Stage::GetPlayerPoint() const {
    if (playerPoint) return playerPoint.Get();
    // Repeats the fallback of Start, so the standpoint can be asked for before Start has run.
    if (GetTransform()->GetChildCount() > 0) return GetTransform()->GetChild(0);
    return GetTransform();
}

void Stage::Sort() {
    // Destroyed entries go first because the comparison dereferences both sides. The sort is
    // stable, so triggers of equal priority keep their order: A with 2, B with 1 and C with 1
    // become B, C, A.
    std::erase_if(mechTriggers, [](const eng::Ref<MechTrigger>& t) { return !t; });
    std::stable_sort(mechTriggers.begin(), mechTriggers.end(),
                     [](const eng::Ref<MechTrigger>& a, const eng::Ref<MechTrigger>& b) {
                         return a->priority < b->priority;
                     });
}

void Stage::ReturnBlueHand() {
    GameController* gc = Controller();
    if (!gc || !gc->player || !gc->player->blueHand) return;
    gc->player->blueHand->ReturnHand();
}

void Stage::ReturnRedHand() {
    GameController* gc = Controller();
    if (!gc || !gc->player || !gc->player->redHand) return;
    gc->player->redHand->ReturnHand();
}

void Stage::StageComplete(float delay) {
    ReturnBlueHand();
    ReturnRedHand();
    if (GameController* gc = Controller()) gc->StageComplete(delay);
    // Runs even without a controller, so a time scale set through SetTimeScale doesn't outlast the
    // room.
    eng::Time::SetTimeScale(1.0f);
}

void Stage::Restart(float delay) { StartCoroutine(RestartAfter(delay)); }

eng::Routine Stage::RestartAfter(float delay) {
    co_await eng::WaitForSeconds(delay);
    // Killed before LoseStage, so any tweens that LoseStage itself starts are left running.
    eng::Tweens::KillAll(false);
    if (GameController* gc = Controller()) gc->LoseStage();
}

void Stage::Finish(float delay) {
    if (GameController* gc = Controller()) gc->Finish(delay);
}

void Stage::ReturnToMeta(float delay) {
    if (GameController* gc = Controller()) gc->ReturnToMeta(delay);
}

void Stage::OnNextFloor(float /*delay*/) {
    GameController* gc = Controller();
    if (!gc) return;
    gc->StartAdTimer(0.0f);
    StartCoroutine(NextFloorAfter(kRideSeconds));
}

eng::Routine Stage::NextFloorAfter(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    // Looked up after the wait, since the controller may have gone during the ride.
    if (GameController* gc = Controller()) gc->NextFloor();
}

void Stage::ActivateNextStage() {
    if (GameController* gc = Controller()) gc->ActivateNextStage();
}

void Stage::BlockHands() {
    GameController* gc = Controller();
    if (!gc || !gc->player) return;
    for (Hand* hand : {gc->player->blueHand.Get(), gc->player->redHand.Get()}) {
        // A missing hand is skipped, so the other one is still released and blocked.
        if (!hand) continue;
        hand->UpHand();
        hand->BlockHand(true);
    }
}

void Stage::CameraConcentration(float delay) {
    if (CameraMoveController* cam = Camera()) cam->Concentration(delay);
}

void Stage::CameraAddTarget(eng::Transform* target) {
    if (CameraMoveController* cam = Camera()) cam->AddTarget(target);
}

void Stage::CameraAddTarget(eng::Transform* target, float delay) {
    if (CameraMoveController* cam = Camera()) cam->AddTarget(target, delay);
}

void Stage::CameraRemoveTarget(eng::Transform* target) {
    if (CameraMoveController* cam = Camera()) cam->RemoveTarget(target);
}

void Stage::CameraClearAll() {
    if (CameraMoveController* cam = Camera()) cam->ClearTargets();
}

void Stage::CameraShake() {
    // Goes through Controller, so unlike the camera target actions it can look the controller up
    // itself.
    GameController* gc = Controller();
    if (gc && gc->player) gc->player->CameraShake();
}

void Stage::SetTimeScale(float timeScale) { eng::Time::SetTimeScale(timeScale); }

GameController* Stage::Controller() {
    // A failed lookup isn't remembered, so an action called before the room is under its
    // controller can still succeed later.
    if (!_gameController) _gameController = GetComponentInParent<GameController>(true);
    return _gameController.Get();
}

// The camera actions act only once the room has met its controller.
CameraMoveController* Stage::Camera() {
    GameController* gc = _gameController.Get();
    if (!gc || !gc->player) return nullptr;
    return gc->player->cameraMoveController.Get();
}

ENG_REFLECT(Stage, eng::Component) {
    ENG_FIELD(type);
    ENG_FIELD(playerPoint);
    ENG_FIELD(mechTriggers);
    ENG_FIELD(stageLength);
    ENG_FIELD(OnStageStart);
    ENG_METHOD(ReturnBlueHand);
    ENG_METHOD(ReturnRedHand);
    ENG_METHOD(StageComplete);
    ENG_METHOD(Restart);
    ENG_METHOD(Finish);
    ENG_METHOD(ReturnToMeta);
    ENG_METHOD(OnNextFloor);
    ENG_METHOD(ActivateNextStage);
    ENG_METHOD(BlockHands);
    ENG_METHOD(CameraConcentration);
    // The name is overloaded, so the cast picks the one-argument form; a bare member pointer would
    // be ambiguous.
    ENG_METHOD_AS("CameraAddTarget", static_cast<void (Stage::*)(eng::Transform*)>(&Stage::CameraAddTarget));
    ENG_METHOD(CameraRemoveTarget);
    ENG_METHOD(CameraClearAll);
    ENG_METHOD(CameraShake);
    ENG_METHOD(SetTimeScale);
}

} // namespace game
