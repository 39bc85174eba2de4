/*
 * Moves an object along the straight segments between a list of points and hides it at the end.
 * StartMove makes sure the data check has run, drops any earlier coroutine and starts Run. Run
 * raises a share of the path from 0 by frame time, asks PositionAt for the world position at each
 * share, and raises OnComplete once its loop ends.
 */
#include "game/mechanics/splines/ElectricFollowDynamic.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"

namespace game {

std::vector<eng::DataIssue> ElectricFollowDynamic::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!follower) issues.push_back({"follower", "set it to the spark that runs along the points"});
    if (followTransformPoints.size() < 2)
        issues.push_back({"followTransformPoints", "give the path at least two points"});
    for (size_t i = 0; i < followTransformPoints.size(); ++i)
        if (!followTransformPoints[i])
            issues.push_back(
                {"followTransformPoints[" + std::to_string(i) + "]", "set it to a point of the path"});
    return issues;
}

void ElectricFollowDynamic::Start() {
    if (_checked) return;
    _checked = true;
    _idle = !eng::ReportDataIssues(*this); // bad designer data: stay idle
}

void ElectricFollowDynamic::StartMove() {
    // A run may be asked for before the engine has called Start; _checked keeps the check from
    // being made twice.
    Start();
    if (_idle) return;
    // Two runs side by side would both set the position, and OnComplete would fire for each.
    StopCoroutine(_run);
    _run = StartCoroutine(Run());
}

eng::Vector3 ElectricFollowDynamic::PositionAt(float t) const {
    const int n = int(followTransformPoints.size());
    if (n < 2)
        return n == 1 && followTransformPoints[0] ? followTransformPoints[0]->GetPosition() : eng::Vec3::zero;
    // Each segment gets the same share of the time, whatever its length. With 5 points, t = 0.6
    // gives s = 2.4: segment 2, 0.4 of the way from point 2 to point 3.
    const float s = t * float(n - 1);
    int i = int(std::floor(s));
    // With 5 points, t = 1 gives s = 4; clamped to segment 3, the fraction left is 1, which is the
    // last point.
    i = eng::Mathf::Clamp(i, 0, n - 2); // the last point lies on the last segment
    const eng::Transform* a = followTransformPoints[size_t(i)].Get();
    const eng::Transform* b = followTransformPoints[size_t(i) + 1].Get();
    if (!a || !b) return a ? a->GetPosition() : b ? b->GetPosition() : eng::Vec3::zero;
    return eng::Vec3::Lerp(a->GetPosition(), b->GetPosition(), s - float(i));
}

eng::Routine ElectricFollowDynamic::Run() {
    if (eng::GameObject* spark = follower.Get()) spark->SetActive(true);
    float t = 0.0f;
    while (t <= 1.0f) {
        if (eng::GameObject* spark = follower.Get()) spark->GetTransform()->SetPosition(PositionAt(t));
        // A moveTime of 0 or less would divide by zero or run backwards; adding 2 ends the loop
        // after one pass.
        t += moveTime > 0.0f ? eng::Time::deltaTime() / moveTime : 2.0f;
        co_await eng::NextFrame{};
    }
    if (eng::GameObject* spark = follower.Get()) spark->SetActive(false);
    OnComplete.Invoke();
}

ENG_REFLECT(ElectricFollowDynamic, eng::Component) {
    ENG_FIELD(follower);
    ENG_FIELD(followTransformPoints);
    ENG_FIELD(moveTime);
    ENG_FIELD(OnComplete);
    ENG_METHOD(StartMove);
}

} // namespace game
