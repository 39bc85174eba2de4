/*
 * Walks a boss along its waypoints by tweening its own transform, and passes animation, ragdoll
 * and sound requests on to its parts. StartMove or MoveNextPoint begins a leg in Walk, and
 * MoveComplete advances _currPoint and asks for the next one until the path ends. _moveProgress
 * marks a leg under way, and _canmove lets MoveNextPoint go on or holds the boss at a waypoint. No
 * tween handle is kept, so stopping means killing the tweens of the transform.
 */
#include "game/mechanics/boss/SpiderBossHelper.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

void SpiderBossHelper::Start() { eng::AudioManager::Current().StartPlaylist("BossStart", "bonus"); }

std::vector<eng::DataIssue> SpiderBossHelper::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (wayPoints.empty()) issues.push_back({"wayPoints", "list the points the boss walks along"});
    eng::CheckEntries(wayPoints, "wayPoints", "a point of the boss's path", issues);
    // Walk divides by this speed to get a leg's duration.
    if (moveSpeed <= 0.0f)
        issues.push_back({"moveSpeed", "set the walking speed above 0 (units per second)"});
    return issues;
}

void SpiderBossHelper::StartMove(float delay) {
    if (_moveProgress && _canmove) return; // already walking
    if (_currPoint >= int(wayPoints.size())) {
        eng::Log::Error("No waypoints!");
        return;
    }
    // Set only after the path check, since a flag left on without a walk would block
    // MoveNextPoint.
    _moveProgress = true;
    Walk(delay);
}

void SpiderBossHelper::MoveNextPoint(float delay) {
    if (_moveProgress || !_canmove) return; // walking already, or held by a trap
    // IsRun can clear _moveProgress while a tween still moves the body, so leftovers are killed
    // before a new leg starts.
    StopTweens();
    if (anim) anim->speed = 1.0f;
    if (_currPoint >= int(wayPoints.size())) return; // the path is walked
    _moveProgress = true;
    Walk(delay);
}

void SpiderBossHelper::OpenDoor(float value) {
    // Must precede the call, which returns at once while _canmove is false. _currPoint was
    // advanced on arrival, so the boss heads for the waypoint after the one it was held at.
    _canmove = true;
    MoveNextPoint(value);
}

// _currPoint is kept, so the next walk makes for the same waypoint from wherever the boss stopped.
void SpiderBossHelper::StopMove() {
    StopTweens();
    _moveProgress = false;
    SetAnimBool("Move", false);
}

void SpiderBossHelper::IsRun(bool value) {
    SetAnimBool("Run", value);
    // The flag is read back from the animator; with Run off, or without an animator, the current
    // leg no longer counts and MoveNextPoint is free to start.
    if (!anim || !anim->GetBool("Run")) _moveProgress = false;
}

void SpiderBossHelper::SetAnim(const std::string& animName) { SetAnimBool(animName, true); }

void SpiderBossHelper::AnimSetTrigger(const std::string& value) {
    if (anim) anim->SetTrigger(value);
}

void SpiderBossHelper::MovePointOnEvent() { MoveToCurPoint(0.0f); }

void SpiderBossHelper::MovePointOnEventByDuration(float duration) { MoveToCurPoint(duration); }

void SpiderBossHelper::MoveToPos(eng::Transform* pos) {
    if (!pos) return; // nowhere to go
    eng::Tweens::Move(GetTransform(), pos->GetPosition(), 0.0f).SetEase(eng::Ease::Linear);
}

void SpiderBossHelper::SetActivePuppet(bool value) {
    if (puppet) puppet->SetVisible(value);
}

void SpiderBossHelper::Kill() {
    if (puppet) puppet->Kill();
}

void SpiderBossHelper::Win() { eng::AudioManager::Current().StopAllSoundsOfTransform(GetTransform()); }

void SpiderBossHelper::Walk(float delay) {
    // The index is captured by value, so the start event belongs to this leg even though it fires
    // after the delay.
    const int point = _currPoint;
    const eng::Vector3 to = wayPoints[size_t(point)]->GetPosition();
    const float duration = eng::Vec3::Distance(GetTransform()->GetPosition(), to) / moveSpeed;
    eng::Tweens::Move(GetTransform(), to, duration)
        .SetEase(eng::Ease::Linear)
        .SetDelay(doorAnimDelay + delay)
        .OnStart(eng::WeakCallback(this,
                                   [point](SpiderBossHelper& self) {
                                       self.SetAnimBool("Move", true);
                                       if (point < int(self.OnMoveStart.size()))
                                           self.OnMoveStart[size_t(point)].Invoke();
                                   }))
        .OnComplete(eng::WeakCallback(this, &SpiderBossHelper::MoveComplete));
}

void SpiderBossHelper::MoveComplete() {
    _moveProgress = false;
    const int count = int(wayPoints.size());
    // Unlike MonsterController, this boss walks to its last waypoint. With 3 waypoints, arriving
    // at index 2 ends the walking animation, _currPoint becomes 3, no leg follows and entry 2 of
    // OnPointReached fires.
    if (_currPoint == count - 1) {
        StopTweens();
        SetAnimBool("Move", false);
    }
    _currPoint += 1;
    if (_currPoint != count) MoveNextPoint(0.0f);
    // Fires after the next leg has been requested, so a listener that calls StopMove cancels that
    // leg.
    if (int(OnPointReached.size()) >= _currPoint) OnPointReached[size_t(_currPoint - 1)].Invoke();
}

void SpiderBossHelper::StopTweens() { eng::Tweens::Kill(GetTransform()); }

void SpiderBossHelper::MoveToCurPoint(float duration) {
    if (!_curPointByAnim) return; // no point set by the selector
    eng::Tweens::Move(GetTransform(), _curPointByAnim->GetPosition(), duration).SetEase(eng::Ease::Linear);
    // The point is used up by one move, so a repeated animation event does nothing until another
    // is set. A duration of 0 serves as a jump.
    _curPointByAnim = nullptr;
}

void SpiderBossHelper::SetAnimBool(const std::string& name, bool value) const {
    if (anim) anim->SetBool(name, value);
}

ENG_REFLECT(SpiderBossHelper, eng::Component) {
    ENG_FIELD(wayPoints);
    ENG_FIELD(moveSpeed);
    ENG_FIELD(OnMoveStart);
    ENG_FIELD(OnPointReached);
    ENG_FIELD(puppet);
    ENG_FIELD(anim);
    ENG_FIELD(doorAnimDelay);
    ENG_METHOD(StartMove);
    ENG_METHOD(MoveNextPoint);
    ENG_METHOD(OpenDoor);
    ENG_METHOD(StopMove);
    ENG_METHOD(IsRun);
    ENG_METHOD(SetAnim);
    ENG_METHOD(AnimSetTrigger);
    ENG_METHOD(MovePointOnEvent);
    ENG_METHOD(MovePointOnEventByDuration);
    ENG_METHOD(MoveToPos);
    ENG_METHOD(SetActivePuppet);
    ENG_METHOD(Kill);
    ENG_METHOD(Win);
    ENG_METHOD(SetMoveSpeed);
    ENG_METHOD(SetCanMove);
}

} // namespace game
