#pragma once
// FollowSpline: runs a follower along the spline on its own object, from the
// fraction startPoint of the spline to targetPoint, the whole spline taking
// durationInSecond. The follower shows only while it moves, placed at the
// spline's sample in the spline's local space (make it a child of the
// spline). The target may change while it runs: the follower heads for the
// new one, backwards too. A duration of 0 arrives in one frame.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "engine/spline/Spline.h"

namespace game {

class FollowSpline : public eng::Component {
    ENG_TYPE(FollowSpline)
public:
    // Designer data
    eng::Ref<eng::GameObject> follower;
    float startPoint = 0.0f;       // fraction of the spline
    float targetPoint = 0.0f;      // fraction of the spline
    float durationInSecond = 0.0f; // seconds for the whole spline
    float startDelay = 0.0f;
    eng::EventList<> OnFinish;
    eng::EventList<> OnStart;
    eng::EventList<> Disable;

    // Lifecycle
    // Finds the spline (also wirable, for a run started before this component's Start).
    void Start() override;
    void OnDisable() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    bool IsMoving() const { return _isMoving; }
    float Rate() const { return rate; }

    // Operations
    void TargetPoint(float value) { targetPoint = value; }
    // Starts a run, unless one is going on or the object is inactive.
    void StartMoving();
    // Ends the run without OnFinish and hides the follower.
    void StopMoving();

protected:
    // Puts the follower where the run is now.
    virtual void Place(eng::Spline& spline, float at);
    virtual bool LogsStart() const { return true; }

private:
    eng::Routine Run();
    void ShowFollower(bool shown);

    eng::Ref<eng::Spline> _spline;
    eng::Coroutine _run;
    float rate = 0.0f;
    bool _isMoving = false;
    bool _checked = false;
    bool _idle = false; // bad designer data
};

} // namespace game
