/*
 * Drives the camera rig once per fixed or late update, as updateMode chooses. Step asks
 * TargetsCentre for the middle and spread of the live targets, passes the middle to Follow, which
 * moves or turns the rig, and the spread to ZoomGoal and ZoomTowards, which ease the field of
 * view. Start must find the camera first, since the zoom and the portal drawing go through it.
 * Concentration runs beside this as a coroutine with tweens and shares _pause with Step, which
 * reads it when there is no live target.
 */
#include "game/player/CameraMoveController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Bounds.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

// Critically damped approach of target with no speed limit (velocity kept between calls).
eng::Vector3 SmoothDamp(const eng::Vector3& current, const eng::Vector3& target, eng::Vector3& velocity,
                        float smoothTime, float dt) {
    // A step of no time changes neither position nor velocity, and it must leave here because the
    // overshoot branch divides by dt.
    if (dt <= 0.0f) return current;
    // The floor keeps omega finite when smoothTime is 0, which CheckData allows.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const eng::Vector3 change = current - target;
    const eng::Vector3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    eng::Vector3 output = target + (change + temp) * decay;
    // No overshoot past the goal.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        // Output equals target by now, so this sets the velocity to zero and the next step starts
        // from rest.
        velocity = (output - target) / dt;
    }
    return output;
}

// Clamped to [lo, hi]; a minimum above the maximum wins.
float ClampAxis(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

} // namespace

// ---- lifecycle ----

void CameraMoveController::Start() {
    eng::Camera* cam = GetComponent<eng::Camera>();
    if (!cam) cam = GetComponentInChildren<eng::Camera>(true);
    // Stored before the data check, so GetCamera works even when bad data keeps the rig idle.
    _cam = cam;
    if (!_data.Usable(*this)) return; // bad designer data: the rig stays where it is
    if (!cam) return;
    _preRenderToken =
        cam->OnPreRender.Subscribe(eng::WeakCallback(this, &CameraMoveController::RenderPortals));
}

std::vector<eng::DataIssue> CameraMoveController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!GetComponent<eng::Camera>() && !GetComponentInChildren<eng::Camera>(true))
        issues.push_back(
            {"", "add a Camera to the rig or to a child; the zoom and the portals draw with it"});
    if (smoothTime < 0.0f) issues.push_back({"smoothTime", "set it to 0 or more seconds"});
    return issues;
}

void CameraMoveController::OnDestroy() {
    // The camera may be gone before the rig is, so the reference is tested first.
    if (eng::Camera* cam = _cam.Get()) cam->OnPreRender.Unsubscribe(_preRenderToken);
}

void CameraMoveController::FixedUpdate() {
    if (updateMode == UpdateMode::Fixed) Step(eng::Time::fixedDeltaTime());
}

void CameraMoveController::LateUpdate() {
    if (updateMode == UpdateMode::Late) Step(eng::Time::deltaTime());
}

void CameraMoveController::Step(float dt) {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    eng::Vector3 centre;
    float spread = 0.0f;
    if (TargetsCentre(centre, spread)) {
        Follow(centre, dt);
        ZoomTowards(ZoomGoal(spread), dt);
        return;
    }
    // The pause holds a rig without live targets; with one, Step has already followed it and
    // returned.
    if (_pause) return;
    // Without targets the rig heads for the world origin, which in move mode means offset, within
    // the clamp if that is on.
    Follow(eng::Vec3::zero, dt);
    ZoomTowards(minZoom, dt);
}

// ---- targets ----

void CameraMoveController::AddTarget(eng::Transform* target) { targets.emplace_back(target); }

void CameraMoveController::AddTarget(eng::Transform* target, float removeDelay) {
    AddTarget(target);
    StartCoroutine(RemoveLater(target, removeDelay));
}

eng::Routine CameraMoveController::RemoveLater(eng::Ref<eng::Transform> target, float delay) {
    co_await eng::WaitForSeconds(delay);
    // If the target was destroyed during the wait, Get gives null and the first empty entry is
    // removed instead, one that TargetsCentre was skipping anyway.
    RemoveTarget(target.Get());
}

void CameraMoveController::RemoveTarget(eng::Transform* target) {
    auto it = std::find_if(targets.begin(), targets.end(),
                           [target](const eng::Ref<eng::Transform>& t) { return t.Get() == target; });
    // One entry goes per call, so a transform that was added twice stays a target until it is
    // removed twice.
    if (it != targets.end()) targets.erase(it);
}

// Takes the middle of the box around the targets, not their average, so a further target inside
// the box does not shift the view. Targets at (0,0,0) and (6,2,0) give centre (3,1,0) and spread
// 6. The outputs are written just when a live target was found.
bool CameraMoveController::TargetsCentre(eng::Vector3& centre, float& spread) const {
    int count = 0;
    eng::Vector3 first{0, 0, 0};
    eng::Bounds box, flat;
    for (const auto& t : targets) {
        if (!t) continue;
        const eng::Vector3 p = t->GetPosition();
        if (count++ == 0) {
            first = p;
            box = eng::Bounds(p, eng::Vec3::zero);
            flat = eng::Bounds(p, eng::Vec3::zero);
        }
        box.Encapsulate({p.x, p.y, 0.0f});
        flat.Encapsulate(p);
    }
    if (count == 0) return false;
    // A lone target keeps its own depth. Its box also took in z 0, so for a target at z 4 the box
    // centre would lie at z 2.
    centre = count == 1 ? first : box.center;
    const eng::Vector3 size = flat.Size();
    // Depth is left out of the spread: targets one behind the other do not change the zoom.
    spread = std::max(size.x, size.y);
    return true;
}

float CameraMoveController::ZoomGoal(float spread) const {
    // With the default values a spread of 25 gives t 0.5 and a field of view of 25, and from 50 on
    // it stays at 10. A zoomLimiter of 0 would divide by zero, so it counts as fully spread.
    const float t = zoomLimiter != 0.0f ? eng::Mathf::Clamp01(spread / zoomLimiter) : 1.0f;
    return minZoom + (maxZoom - minZoom) * t;
}

// ---- following ----

void CameraMoveController::Follow(const eng::Vector3& centre, float dt) {
    if (catchMode == CatchMode::Move)
        FollowMove(centre, dt);
    else
        FollowRotate(centre, dt);
}

void CameraMoveController::FollowMove(const eng::Vector3& centre, float dt) {
    // An axis that is switched off goes to its offset rather than keeping its present position.
    // With useX alone, offset (0,2,-10) and centre (3,5,7), the goal is (3,2,-10).
    eng::Vector3 goal =
        offset + eng::Vector3(useX ? centre.x : 0.0f, useY ? centre.y : 0.0f, useZ ? centre.z : 0.0f);
    if (useClamp)
        for (int axis = 0; axis < 3; ++axis)
            goal[axis] = ClampAxis(goal[axis], minClamp[axis], maxClamp[axis]);
    _newPosition = goal;
    eng::Transform* rig = GetTransform();
    rig->SetPosition(SmoothDamp(rig->GetPosition(), goal, _velocity, smoothTime, dt));
}

void CameraMoveController::FollowRotate(const eng::Vector3& centre, float dt) {
    eng::Transform* rig = GetTransform();
    eng::Vector3 from = rig->GetPosition();
    // For a target at positive z the direction is measured from the plane z 0, not from the rig's
    // own depth. From (0,0,-10) to (5,0,5) the look is (5,0,5), a turn of 45 degrees instead of
    // about 18.
    if (centre.z > 0.0f) from.z = 0.0f;
    const eng::Vector3 look = centre - from;
    // A target exactly at the viewpoint gives no direction, so the rig keeps its rotation.
    if (glm::dot(look, look) <= 0.0f) return;
    const eng::Quaternion current = rig->GetRotation();
    TurnInputs inputs{centre, from, current, minClamp, maxClamp, smoothTime, dt, useX, useY, useZ};
    TurnInputs compared = inputs;
    if (_lastTurn.dt == 0.0f) compared.dt = 0.0f; // the last turn reached its goal whatever the frame time
    // The inputs include the rotation before the turn, so a match means the last turn left the rig
    // as it found it. A rotation changed from elsewhere fails the comparison and is worked out
    // again. _turned covers the first call, when _lastTurn still holds defaults.
    if (_turned && compared == _lastTurn) return; // settled: the rig already has this turn
    const eng::Quaternion goal = eng::Quat::LookRotation(look, eng::Vec3::up);
    // The absolute value is needed because q and -q are the same rotation. The threshold counts a
    // rig within about 0.16 degrees of the goal as arrived.
    const bool reached = std::abs(glm::dot(current, goal)) > 0.999999f;
    // A larger smoothTime turns faster here, the opposite of move mode: 0.5 with a dt of 0.02
    // gives a step limit of 1.
    _lookTarget = reached ? goal : eng::Quat::RotateTowards(current, goal, dt * smoothTime * 100.0f);
    if (reached) inputs.dt = 0.0f;
    _lastTurn = inputs;
    _turned = true;
    // The angle bounds always apply in this mode (useClamp is for positions).
    const eng::Vector3 clamped = eng::Quat::ToEuler(ClampRotation(_lookTarget));
    // Starts from the rig's present angles so that the axes switched off keep theirs.
    eng::Vector3 euler = rig->GetEulerAngles();
    if (useX) euler.x = clamped.x;
    if (useY) euler.y = clamped.y;
    if (useZ) euler.z = clamped.z;
    rig->SetEulerAngles(euler);
}

// Dividing by w turns each component into the tangent of half an angle, which can be bounded in
// degrees and turned back. A 90 degree yaw has y/w 1; with a maximum of 60 it becomes tan 30,
// about 0.577, and normalising gives w 0.866 and y 0.5, a yaw of 60 degrees.
eng::Quaternion CameraMoveController::ClampRotation(eng::Quaternion q) const {
    // A half turn has w 0 and no finite ratio, so it is returned unbounded.
    if (std::abs(q.w) < std::numeric_limits<float>::min()) return q;
    eng::Vector3 v{q.x / q.w, q.y / q.w, q.z / q.w};
    for (int axis = 0; axis < 3; ++axis) {
        float angle = 2.0f * std::atan(v[axis]) * eng::Mathf::Rad2Deg;
        angle = ClampAxis(angle, minClamp[axis], maxClamp[axis]);
        v[axis] = std::tan(angle * 0.5f * eng::Mathf::Deg2Rad);
    }
    eng::Quaternion out(1.0f, v.x, v.y, v.z);
    const float length = glm::length(out);
    if (length < std::numeric_limits<float>::min()) return eng::Quat::identity;
    return out / length;
}

void CameraMoveController::ZoomTowards(float goal, float dt) {
    eng::Camera* cam = _cam.Get();
    if (!cam) return;
    // Covers a share of the remaining gap: from 40 towards 10, with dt 0.02 and zoomSpeed 1, it
    // moves 0.6 to 39.4. The clamp keeps a long frame from passing the goal.
    cam->fieldOfView += (goal - cam->fieldOfView) * eng::Mathf::Clamp01(dt * zoomSpeed);
}

// ---- concentration ----

void CameraMoveController::Concentration(float delay) { StartCoroutine(ConcentrationRoutine(delay)); }

eng::Routine CameraMoveController::ConcentrationRoutine(float delay) {
    co_await eng::WaitForSeconds(delay);
    // Set after the delay, so the rig goes on as usual until then. The end of the zoom tween, 0.3
    // seconds later, clears it and Step drives an empty rig again.
    _pause = true;
    eng::Transform* rig = GetTransform();
    eng::Tweens::Kill(rig);
    eng::Tweens::LocalRotate(rig, eng::Vec3::zero, 0.3f);
    eng::Camera* cam = _cam.Get();
    if (!cam) {
        // No zoom tween will run to lift the pause, so it is lifted here.
        _pause = false;
        co_return;
    }
    eng::Tweens::Kill(cam);
    eng::Ref<eng::Camera> camRef = cam;
    eng::Tweens::To([camRef] { return camRef ? camRef->fieldOfView : 0.0f; },
                    [camRef](float fov) {
                        if (camRef) camRef->fieldOfView = fov;
                    },
                    55.0f, 0.3f, cam)
        .OnComplete(eng::WeakCallback(this, [](CameraMoveController& self) { self._pause = false; }));
}

void CameraMoveController::AddPortal(IPortalView* portal) {
    if (!portal) return;
    // A portal listed twice would draw its view twice before the camera's own draw.
    for (const auto& listed : _portals)
        if (listed.Get() == portal) return;
    _portals.emplace_back(portal);
}

void CameraMoveController::RemovePortal(IPortalView* portal) {
    // Destroyed portals go too.
    std::erase_if(_portals, [portal](const eng::Ref<IPortalView>& listed) {
        return !listed || listed.Get() == portal;
    });
}

// Called through the subscription made in Start. A view must not add or remove portals while it
// draws, since that would invalidate this loop over _portals.
void CameraMoveController::RenderPortals(eng::Camera& camera) {
    for (const auto& portal : _portals)
        if (IPortalView* view = portal.Get()) view->RenderView(camera);
}

ENG_REFLECT(CameraMoveController, eng::Component) {
    ENG_FIELD(_portals);
    ENG_FIELD(catchMode);
    ENG_FIELD(updateMode);
    ENG_FIELD(targets);
    ENG_FIELD(offset);
    ENG_FIELD(useClamp);
    ENG_FIELD(minClamp);
    ENG_FIELD(maxClamp);
    ENG_FIELD(smoothTime);
    ENG_FIELD(zoomSpeed);
    ENG_FIELD(minZoom);
    ENG_FIELD(maxZoom);
    ENG_FIELD(zoomLimiter);
    ENG_FIELD(useX);
    ENG_FIELD(useY);
    ENG_FIELD(useZ);
    // AddTarget is overloaded, so the cast picks the version without a delay.
    ENG_METHOD_AS("AddTarget", static_cast<void (CameraMoveController::*)(eng::Transform*)>(
                                   &CameraMoveController::AddTarget));
    ENG_METHOD(RemoveTarget);
    ENG_METHOD(ClearTargets);
    ENG_METHOD(Concentration);
}

} // namespace game
