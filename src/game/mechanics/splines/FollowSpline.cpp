/*
 * Carries a follower from one fraction of a spline to another in a coroutine that steps rate once
 * per frame. StartMoving begins a run, and _isMoving refuses a second one until the first has
 * ended. A run that reaches its target raises OnFinish, while StopMoving and OnDisable cut it
 * short without that event. Derived classes override Place to map the fraction to a position
 * differently and keep the same loop.
 */
#include "game/mechanics/splines/FollowSpline.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"

namespace game {

std::vector<eng::DataIssue> FollowSpline::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!follower) issues.push_back({"follower", "set it to the object that travels along the spline"});
    if (!GetComponent<eng::Spline>()) issues.push_back({"", "add the Spline to travel along to this object"});
    return issues;
}

void FollowSpline::Start() {
    if (!_checked) {
        _checked = true;
        _idle = !eng::ReportDataIssues(*this); // bad designer data: stay idle
    }
    _spline = GetComponent<eng::Spline>();
}

void FollowSpline::OnDisable() {
    StopCoroutine(_run);
    ShowFollower(false);
    // The stopped coroutine can no longer clear the flag, and StartMoving would refuse every later
    // run.
    _isMoving = false;
    Disable.Invoke();
}

void FollowSpline::StartMoving() {
    if (LogsStart()) eng::Log::Info("startMoving");
    if (!GetGameObject()->ActiveInHierarchy() || _isMoving) return;
    if (!_checked) Start();
    if (_idle) return;
    _run = StartCoroutine(Run());
}

void FollowSpline::StopMoving() {
    if (!GetGameObject()->ActiveInHierarchy() || !_isMoving) return;
    StopCoroutine(_run);
    _isMoving = false;
    ShowFollower(false);
}

eng::Routine FollowSpline::Run() {
    // Set before the delay, so a second StartMoving during the delay is refused too.
    _isMoving = true;
    co_await eng::WaitForSeconds(startDelay);
    OnStart.Invoke();
    rate = startPoint;
    while (true) {
        // The exact comparison works because the last step assigns targetPoint itself. It comes
        // before the step, so the follower is seen at the target for a frame, and a run with
        // startPoint equal to targetPoint finishes without showing it.
        if (rate == targetPoint) {
            ShowFollower(false);
            // Cleared before OnFinish, so that a listener can start the next run from inside the
            // event.
            _isMoving = false;
            OnFinish.Invoke();
            co_return;
        }
        // With 4 seconds for the whole spline and a frame of 0.02 s the step is 0.005, so going
        // from 0.25 to 0.75 takes 2 s. An infinite step reaches any target at once.
        const float step = durationInSecond > 0.0f ? eng::Time::deltaTime() / durationInSecond : INFINITY;
        if (std::fabs(targetPoint - rate) <= step)
            rate = targetPoint;
        else
            rate += targetPoint > rate ? step : -step;
        if (eng::Spline* spline = _spline.Get()) Place(*spline, rate);
        ShowFollower(true);
        co_await eng::NextFrame{};
    }
}

void FollowSpline::Place(eng::Spline& spline, float at) {
    eng::GameObject* go = follower.Get();
    if (!go) return;
    // Samples are counted in nodes: with 5 nodes, 0.5 gives 2, the middle node, however long the
    // pieces on either side are.
    const eng::SplineSample s = spline.GetSample(at * float(spline.NodeCount() - 1));
    go->GetTransform()->SetLocalPosition(s.location);
    go->GetTransform()->SetLocalRotation(s.rotation);
}

void FollowSpline::ShowFollower(bool shown) {
    if (eng::GameObject* go = follower.Get()) go->SetActive(shown);
}

ENG_REFLECT(FollowSpline, eng::Component) {
    ENG_FIELD(follower);
    ENG_FIELD(startPoint);
    ENG_FIELD(targetPoint);
    ENG_FIELD(durationInSecond);
    ENG_FIELD(startDelay);
    ENG_FIELD(OnFinish);
    ENG_FIELD(OnStart);
    ENG_FIELD(Disable);
    ENG_METHOD(Start);
    ENG_METHOD(TargetPoint);
    ENG_METHOD(StartMoving);
    ENG_METHOD(StopMoving);
}

} // namespace game
