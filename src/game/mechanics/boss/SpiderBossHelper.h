#pragma once
// SpiderBossHelper: a chase boss of the bonus stage. It walks waypoint after
// waypoint behind the player, each walk after the door delay, and stops at
// the last one with "Move" false. The stage's traps stop it (StopMove) and
// let it on (MoveNextPoint, which respects CanMove); StartMove starts a walk
// even when it may not move.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/ragdoll/Ragdoll.h"

namespace game {

class SpiderBossHelper : public eng::Component {
    ENG_TYPE(SpiderBossHelper)
public:
    // Designer data
    std::vector<eng::Ref<eng::Transform>> wayPoints; // the path, in order
    float moveSpeed = 1.0f;                          // units per second
    std::vector<eng::EventList<>> OnMoveStart;       // per waypoint: the walk toward it starts
    std::vector<eng::EventList<>> OnPointReached;    // per waypoint: the boss arrived there
    eng::Ref<eng::Ragdoll> puppet;                   // the body's ragdoll rig
    eng::Ref<eng::Animator> anim;
    float doorAnimDelay = 0.0f; // seconds before each walk

    // Lifecycle
    void Start() override;
    // The path and the speed are usable.
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    float MoveSpeed() const { return moveSpeed; }
    void SetMoveSpeed(float speed) { moveSpeed = speed; }
    bool CanMove() const { return _canmove; }
    void SetCanMove(bool value) { _canmove = value; }
    eng::Transform* CurPointByAnim() const { return _curPointByAnim.Get(); }
    void SetCurPointByAnim(eng::Transform* point) { _curPointByAnim = point; }
    bool MoveProgress() const { return _moveProgress; }
    int CurrPoint() const { return _currPoint; }

    // Operations
    // Starts the walk to the current waypoint after the door delay plus `delay`, even when it may not
    // move; refused only while a walk runs and it may move.
    void StartMove(float delay);
    // Walks on to the current waypoint when no walk runs and it may move.
    void MoveNextPoint(float delay);
    // Lets the boss move again and walks on.
    void OpenDoor(float value);
    void StopMove();
    void IsRun(bool value);
    void SetAnim(const std::string& animName);
    void AnimSetTrigger(const std::string& value);
    // Jumps to CurPointByAnim (set by the selector) and forgets it.
    void MovePointOnEvent();
    void MovePointOnEventByDuration(float duration);
    void MoveToPos(eng::Transform* pos);
    void SetActivePuppet(bool value);
    void Kill();
    // Silences the boss.
    void Win();

private:
    void Walk(float delay);
    void MoveComplete();
    void StopTweens();
    void MoveToCurPoint(float duration);
    void SetAnimBool(const std::string& name, bool value) const;

    bool _canmove = true;
    eng::Ref<eng::Transform> _curPointByAnim;
    bool _moveProgress = false;
    int _currPoint = 0;
};

} // namespace game
