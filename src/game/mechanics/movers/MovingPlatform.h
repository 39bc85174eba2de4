#pragma once
// MovingPlatform: a platform that slides between two local positions.
// Every move takes its distance times progressSpeed (seconds per unit; a
// negative value arrives at once). Arriving at the target completes the
// platform; arriving at the start does not. The looped moves shuttle
// between the two ends until stopped; a leg that takes no time hands the
// next leg to the next frame, so a platform whose ends coincide cannot
// shuttle forever within one frame.
//
// Events, in order:
//   MoveToTarget: OnMoveing, OnMoveToRarget ... arrival: completion, OnStopMoveing
//   MoveToStart:  OnMoveing, OnMoveToStart  ... arrival: OnStartPos, OnStopMoveing
//   LoopedMove:   OnMoveToRarget or OnMoveToStart, OnMoveing ... OnTargetPos or OnStartPos, next leg
//   LoopedMoveOne: OnMoveing ... OnTargetPos or OnStartPos, OnStopMoveing
//   StopMove:     OnStopMoveing (no arrival follows)

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/mechanics/actions/ActionObject.h"

namespace eng {
class Transform;
}

namespace game {

class MovingPlatform : public ActionObject {
    ENG_TYPE(MovingPlatform)
public:
    // Designer data
    eng::Vector3 startPos{0, 0, 0};  // local
    eng::Vector3 targetPos{0, 0, 0}; // local
    eng::EventList<> OnStartPos;
    eng::EventList<> OnMoveing;
    eng::EventList<> OnMoveToRarget;
    eng::EventList<> OnMoveToStart;
    eng::EventList<> OnStopMoveing;
    eng::EventList<> OnTargetPos;
    bool stoper = false; // while true the moving operations are ignored

    // Lifecycle
    void OnDestroy() override;

    // Operations
    void MoveToTarget();
    void MoveToStart();
    // Shuttles between the ends until stopped, starting towards the end `_move` names.
    void LoopedMove();
    // One leg of the shuttle.
    void LoopedMoveOne();
    // The next looped leg goes the other way.
    void ChangeDirection() { _move = _move == 0 ? 1 : 0; }
    // Stops the platform where it stands: its sounds and tweens end, OnStopMoveing is raised.
    void StopMove();
    // Stops the platform and ignores the moving operations until UnStoper.
    void Stoper();
    void UnStoper() { stoper = false; }
    void SetStartPos(eng::Transform* pos);
    void SetTargetPos(eng::Transform* pos);

    // The time of a move from where `t` stands to the local position `goal` (never below 0).
    static float TravelSeconds(const eng::Transform& t, const eng::Vector3& goal, float secondsPerUnit);

    // State
    // True when the next looped leg goes to the start.
    bool HeadsToStart() const { return _move != 0; }

private:
    // Stops the running move (and a leg waiting for the next frame) and starts one to `goal`.
    eng::Tween MoveTo(const eng::Vector3& goal, eng::Ease ease);
    // Distance to `goal` times progressSpeed, never below 0.
    float LegSeconds(const eng::Vector3& goal) const;
    // Picks the next looped leg and flips the direction; true when it goes to the start.
    bool NextLegToStart();
    // The next looped leg; a leg that took no time waits for the next frame.
    void LoopOn(float legSeconds);
    eng::Routine LoopNextFrame();
    void Halt();

    int32_t _move = 0; // 0: the next looped leg goes to the target
    eng::Coroutine _nextLeg;
};

} // namespace game
