/*
 * Passes presses and releases to the two hands while the rig's data is usable, and moves the rig
 * with tweens. MoveToNextPoint starts one tween for the head bob and one for the rig, and stores
 * the caller's callback. The rig's tween ends in OnWalkEnd, while StopMove cuts it short; both go
 * through EndWalk, which settles the head, restores the camera smoothing and invokes CompleteMove.
 */
#include "game/player/PlayerController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameController.h"
#include "game/player/CameraMoveController.h"
#include "game/player/Hand.h"

namespace game {

void PlayerController::Start() {
    SetCameraSmooth(cameraSmooth);
    if (GetTransform()->GetChildCount() > 0) _cameraPivot = GetTransform()->GetChild(0);
    _data.Usable(*this); // reported at once; the controls stay idle on bad data
}

std::vector<eng::DataIssue> PlayerController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!blueHand) issues.push_back({"blueHand", "set it to the blue hand (its Hand)"});
    if (!redHand) issues.push_back({"redHand", "set it to the red hand (its Hand)"});
    if (!gameController)
        issues.push_back({"gameController", "set it to the level controller; the hands ask it for targets"});
    // Both speeds are 0 by default, so a rig whose speeds were never set is reported and its hand
    // controls stay idle.
    if (handSpeed <= 0.0f)
        issues.push_back({"handSpeed", "set the hands' speed in metres per second, above 0"});
    if (moveSpeed <= 0.0f)
        issues.push_back({"moveSpeed", "set the walking speed in metres per second, above 0"});
    return issues;
}

// ---- controls ----

void PlayerController::DownBlueHand() {
    if (blueHand && _data.Usable(*this)) blueHand->DownHand();
}

void PlayerController::UpBlueHand() {
    if (blueHand && _data.Usable(*this)) blueHand->UpHand();
}

void PlayerController::DownRedHand() {
    if (redHand && _data.Usable(*this)) redHand->DownHand();
}

void PlayerController::UpRedHand() {
    if (redHand && _data.Usable(*this)) redHand->UpHand();
}

// ---- walking ----

void PlayerController::MoveToNextPoint(const eng::Vector3& targetPos, float delay,
                                       std::function<void()> onMoveComplete, float moveDuration) {
    eng::Transform* rig = GetTransform();
    // Set before the delay runs out, so IsMoving already holds while the rig still waits to leave.
    isMoving = true;
    // A walk of 6 m at a moveSpeed of 3 takes 2 s; a moveSpeed of 0 gives 0 s instead of a
    // division by zero.
    if (moveDuration == 0.0f)
        moveDuration =
            moveSpeed > 0.0f ? eng::Vec3::Distance(rig->GetPosition(), targetPos) / moveSpeed : 0.0f;
    _currMoveDuration = moveDuration;
    SetCameraSmooth(0.65f);

    // The head bob first: a walk of no length ends at once and stops it again.
    if (eng::Transform* h = head.Get()) {
        eng::Tweens::Kill(h);
    }
    if (eng::Transform* h = head.Get(); h && _currMoveDuration > 0.0f) {
        eng::Ref<eng::Transform> headRef = h;
        // Each up or down stroke lasts a seventh of the walk, 0.3 s for a walk of 2.1 s. The loop
        // has no end of its own: EndWalk stops it through the target h set below.
        eng::Tweens::Float(HeadHeight, HeadHeight + headMovingAmplitude, _currMoveDuration / 7.0f,
                           [headRef](float y) {
                               if (!headRef) return;
                               eng::Vector3 p = headRef->GetLocalPosition();
                               headRef->SetLocalPosition({p.x, y, p.z});
                           })
            .SetTarget(h)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetEase(eng::Ease::InQuad)
            .SetDelay(delay);
    }
    // The earlier walk's tween goes before the new callback is stored, so it can't end by calling
    // that one.
    eng::Tweens::Kill(rig);
    _onMoveComplete = std::move(onMoveComplete);
    eng::Tweens::Move(rig, targetPos, _currMoveDuration)
        .SetEase(eng::Ease::Linear)
        .SetDelay(delay)
        .OnComplete(eng::WeakCallback(this, &PlayerController::OnWalkEnd));
}

void PlayerController::OnWalkEnd() {
    eng::Log::Info("Compite");
    eng::AudioManager::Current().StopSoundGroup(eng::Sound<"footstepsPlayer">);
    // The callback leaves the member before it runs, and runs last, because it may start the next
    // walk: the new callback and isMoving then stay as MoveToNextPoint set them.
    std::function<void()> callback = std::move(_onMoveComplete);
    _onMoveComplete = nullptr;
    EndWalk();
    if (callback) callback();
}

void PlayerController::StopMove() {
    eng::Tweens::Kill(GetTransform());
    _onMoveComplete = nullptr;
    EndWalk();
}

void PlayerController::EndWalk() {
    if (eng::Transform* h = head.Get()) {
        eng::Tweens::Kill(h);
        eng::Tweens::LocalMoveY(h, HeadHeight, 0.3f);
    }
    SetCameraSmooth(cameraSmooth);
    // Listeners run before isMoving is cleared, so IsMoving is still true for them.
    CompleteMove.Invoke();
    isMoving = false;
}

void PlayerController::SetCameraSmooth(float seconds) {
    if (CameraMoveController* cam = cameraMoveController.Get()) cam->smoothTime = seconds;
}

// ---- effects ----

void PlayerController::CameraShake() {
    eng::Transform* pivot = _cameraPivot.Get();
    if (!pivot) return;
    // A shake that interrupts another starts again from the rest position, so leftover offsets
    // can't add up.
    eng::Tweens::Kill(pivot);
    pivot->SetLocalPosition({0.0f, HeadHeight, 0.0f});
    eng::Tweens::PunchPosition(pivot, eng::Random::OnUnitSphere() * 0.15f, 0.3f, 20, 1.0f);
}

ENG_REFLECT(PlayerController, eng::Component) {
    ENG_FIELD(cameraMoveController);
    ENG_FIELD(gameController);
    ENG_FIELD(cameraSmooth);
    ENG_FIELD(handSpeed);
    ENG_FIELD(moveSpeed);
    ENG_FIELD(head);
    ENG_FIELD(headMovingAmplitude);
    ENG_FIELD(blueHand);
    ENG_FIELD(redHand);
    ENG_FIELD(CompleteMove);
    ENG_FIELD(canControlHandAtMoving);
    ENG_METHOD(DownBlueHand);
    ENG_METHOD(UpBlueHand);
    ENG_METHOD(DownRedHand);
    ENG_METHOD(UpRedHand);
    ENG_METHOD(StopMove);
    ENG_METHOD(CameraShake);
}

} // namespace game
