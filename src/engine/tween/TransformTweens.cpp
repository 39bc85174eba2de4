/*
 * Makes the tweens that move, turn, scale, shake and punch a Transform. Plain moves and scales are
 * value tweens over a getter and a setter, with Axis handling a single component. Euler rotations
 * use RotationTween, which stores the start in Startup and derives each pose from it in Render.
 * Shakes and punches first compute a list of offsets, which OffsetPathTween then walks through
 * relative to the pose it stored at startup. Both classes are filled in completely before
 * detail::Register sees them.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween_internal.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

using detail::MakeValueTween;

namespace {

// ---- rotations ----------------------------------------------------------------

class RotationTween : public detail::TweenCore {
public:
    Transform* transform = nullptr; // alive while the target is (checked before every render)
    bool local = false;
    RotateMode mode = RotateMode::Fast;
    Vector3 euler{0, 0, 0};

protected:
    bool Startup() override {
        // The axis modes fix the space themselves: LocalAxisAdd works on the local rotation and
        // WorldAxisAdd on the world one, whatever `local` says. The other modes follow `local`.
        bool own = mode == RotateMode::LocalAxisAdd ? true : mode == RotateMode::WorldAxisAdd ? false : local;
        _useLocal = own;
        _start = own ? transform->GetLocalRotation() : transform->GetRotation();
        _startEuler = Quat::ToEuler(_start);
        ComputeEnd();
        return true;
    }

    // Works from the stored start and never reads the transform, so the end can be computed again
    // after a setting such as `relative` changes.
    void ComputeEnd() override {
        Vector3 endEuler = relative ? _startEuler + euler : euler;
        _change = endEuler - _startEuler;
        // The turn that leads from start to end when multiplied on the right: _start * delta
        // equals the end rotation.
        Quaternion delta = Quat::Inverse(_start) * Quat::Euler(endEuler);
        // q and -q are the same rotation, but a negative w means a turn of more than 180 degrees.
        // Going from 0 to 270 about one axis gives w = cos(135°), about -0.71; negated, it becomes
        // a turn of 90 degrees the other way.
        if (delta.w < 0.0f) delta = -delta; // the short way round
        _delta = delta;
    }

    void Render(int loopIndex, float t) override {
        // s can leave [0, 1], since back and elastic eases overshoot and IncrementOf may add to
        // it. That is why the slerp below is the unclamped one.
        float s = Eased(loopIndex, t) + float(IncrementOf(loopIndex));
        Quaternion q;
        switch (mode) {
        case RotateMode::Fast:
            q = _start * Quat::SlerpUnclamped(Quat::identity, _delta, s);
            break;
        case RotateMode::FastBeyond360:
            // Blends the Euler angles themselves, so whole turns survive: from 0 to 720 the object
            // spins twice, where Fast would see equal start and end rotations and not turn.
            q = Quat::Euler(_startEuler + _change * s);
            break;
        case RotateMode::LocalAxisAdd:
            // Multiplying on the right turns about the object's own axes. Here `euler` is an
            // amount to add, so _change and _delta play no part.
            q = _start * Quat::Euler(euler * s);
            break;
        case RotateMode::WorldAxisAdd:
            // Multiplying on the left turns about the world axes instead.
            q = Quat::Euler(euler * s) * _start;
            break;
        }
        if (_useLocal)
            transform->SetLocalRotation(q);
        else
            transform->SetRotation(q);
    }

private:
    bool _useLocal = false;
    Quaternion _start = Quat::identity;
    Vector3 _startEuler{0, 0, 0};
    Vector3 _change{0, 0, 0};
    Quaternion _delta = Quat::identity;
};

Tween MakeRotation(Transform* t, const Vector3& euler, float duration, RotateMode mode, bool local) {
    auto r = std::make_shared<RotationTween>();
    r->transform = t;
    r->local = local;
    r->mode = mode;
    r->euler = euler;
    r->duration = duration;
    r->target = Ref<Object>(t);
    r->hasTarget = true;
    // Register may complete a tween of zero duration on the spot, so the fields have to be set
    // before this call.
    return Tween(detail::Register(std::move(r)));
}

// ---- shakes and punches ---------------------------------------------------------

enum class OffsetKind { Position, Rotation, Scale };

// Runs through offsets from the start value (equal time per swing) and ends on the start.
class OffsetPathTween : public detail::TweenCore {
public:
    Transform* transform = nullptr;
    OffsetKind kind = OffsetKind::Position;
    std::vector<Vector3> points; // the last one is zero

protected:
    bool Startup() override {
        // Stores all three parts though Render changes just one of them, chosen by `kind`. Offsets
        // are added to these stored values and not to the current ones, so errors do not pile up
        // from step to step.
        _position = transform->GetLocalPosition();
        _rotation = transform->GetLocalRotation();
        _scale = transform->GetLocalScale();
        return true;
    }

    void Render(int loopIndex, float t) override {
        Vector3 offset{0, 0, 0};
        if (!points.empty()) {
            float n = float(points.size());
            // Clamping keeps overshooting eases on the path. With 5 points and an eased progress
            // of 0.5, s is 2.5, which is halfway from points[1] to points[2].
            float s = Mathf::Clamp01(Eased(loopIndex, t)) * n;
            // At progress 1 s equals the number of points, so the index is held at the last one
            // and the blend becomes 1, landing exactly on the final zero offset.
            size_t i = std::min(size_t(s), points.size() - 1);
            // The first swing has no point before it and sets out from the start pose.
            Vector3 from = i == 0 ? Vector3{0, 0, 0} : points[i - 1];
            offset = Vec3::LerpUnclamped(from, points[i], s - float(i));
        }
        switch (kind) {
        case OffsetKind::Position:
            transform->SetLocalPosition(_position + offset);
            break;
        case OffsetKind::Rotation:
            transform->SetLocalRotation(_rotation * Quat::Euler(offset));
            break;
        case OffsetKind::Scale:
            transform->SetLocalScale(_scale + offset);
            break;
        }
    }

private:
    Vector3 _position{0, 0, 0};
    Quaternion _rotation = Quat::identity;
    Vector3 _scale{1, 1, 1};
};

// One point per swing, rounded down: 10 a second for 0.5 seconds gives 5. At least 2 are needed,
// one real offset and the closing zero, which also covers a zero vibrato or a very short duration.
int Swings(float duration, int vibrato) { return std::max(2, int(float(vibrato) * duration)); }

// With fading, 5 swings are scaled by 1, 0.8, 0.6 and 0.4 before the closing zero.
float Decay(int k, int swings, bool fadeOut) { return fadeOut ? 1.0f - float(k) / float(swings) : 1.0f; }

// A random direction turned back by 180 degrees give or take `randomness`, per swing.
std::vector<Vector3> ScalarShake(float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    int swings = Swings(duration, vibrato);
    std::vector<Vector3> points;
    Vector3 dir = Random::OnUnitSphere();
    for (int k = 0; k < swings; ++k) {
        // The last point is zero, so the shake finishes where it began even without fadeOut.
        if (k == swings - 1) {
            points.push_back({0, 0, 0});
            break;
        }
        if (k > 0) {
            // The cross product gives a random axis perpendicular to dir. It vanishes when the two
            // vectors are parallel, so up is tried next, and right serves when dir is itself
            // vertical.
            Vector3 axis = Vec3::Normalized(glm::cross(dir, Random::OnUnitSphere()));
            if (axis == Vec3::zero) axis = Vec3::Normalized(glm::cross(dir, Vec3::up));
            if (axis == Vec3::zero) axis = Vec3::right;
            // With a randomness of 0 the direction simply flips back and forth along one line.
            dir = Quat::AngleAxis(Random::Range(-randomness, randomness), axis) * -dir;
        }
        points.push_back(dir * (strength * Decay(k, swings, fadeOut)));
    }
    return points;
}

// Each axis swings by its own strength; with no randomness all axes swing together along the vector.
std::vector<Vector3> VectorShake(float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    int swings = Swings(duration, vibrato);
    std::vector<Vector3> points;
    // The cosine of the start phase is 1 or -1, so the first swing goes randomly with or against
    // the strength vector.
    float start = Random::Range(0, 2) == 0 ? 0.0f : Mathf::PI;
    float phase[3] = {start, start, start};
    for (int k = 0; k < swings; ++k) {
        if (k == swings - 1) {
            points.push_back({0, 0, 0});
            break;
        }
        if (k > 0)
            for (float& p : phase)
                p += Mathf::PI + Random::Range(-randomness, randomness) * Mathf::Deg2Rad;
        float d = Decay(k, swings, fadeOut);
        points.push_back({strength.x * d * std::cos(phase[0]), strength.y * d * std::cos(phase[1]),
                          strength.z * d * std::cos(phase[2])});
    }
    return points;
}

std::vector<Vector3> Punch(float duration, const Vector3& punch, int vibrato, float elasticity) {
    int swings = Swings(duration, vibrato);
    elasticity = Mathf::Clamp01(elasticity);
    std::vector<Vector3> points;
    for (int k = 0; k < swings; ++k) {
        if (k == swings - 1) {
            points.push_back({0, 0, 0});
            break;
        }
        // Even swings go with the push and odd ones against it. With 5 swings and elasticity 0.5
        // the factors are 1, -0.4, 0.6, -0.2, 0.
        float sign = k % 2 == 0 ? 1.0f : -elasticity;
        points.push_back(punch * (Decay(k, swings, true) * sign));
    }
    return points;
}

Tween MakeOffsetPath(Transform* t, OffsetKind kind, float duration, std::vector<Vector3> points) {
    auto p = std::make_shared<OffsetPathTween>();
    p->transform = t;
    p->kind = kind;
    p->points = std::move(points);
    p->duration = duration;
    p->target = Ref<Object>(t);
    p->hasTarget = true;
    return Tween(detail::Register(std::move(p)));
}

// One axis of a vector read and written through a transform.
template <class Get, class Set>
Tween Axis(Transform* t, int axis, float to, float duration, Get get, Set set) {
    return MakeValueTween<float>([t, axis, get] { return (t->*get)()[axis]; },
                                 [t, axis, get, set](float v) {
                                     // Reads the whole vector again at each step and replaces one
                                     // component, so tweens on different axes of the same
                                     // transform can run together.
                                     Vector3 p = (t->*get)();
                                     p[axis] = v;
                                     (t->*set)(p);
                                 },
                                 to, duration, t);
}

} // namespace

// ---- position -----------------------------------------------------------------

Tween Move(Transform* t, const Vector3& to, float d) {
    return MakeValueTween<Vector3>([t] { return t->GetPosition(); }, [t](Vector3 v) { t->SetPosition(v); },
                                   to, d, t);
}
Tween MoveX(Transform* t, float to, float d) {
    return Axis(t, 0, to, d, &Transform::GetPosition, &Transform::SetPosition);
}
Tween MoveY(Transform* t, float to, float d) {
    return Axis(t, 1, to, d, &Transform::GetPosition, &Transform::SetPosition);
}
Tween MoveZ(Transform* t, float to, float d) {
    return Axis(t, 2, to, d, &Transform::GetPosition, &Transform::SetPosition);
}

Tween LocalMove(Transform* t, const Vector3& to, float d) {
    return MakeValueTween<Vector3>([t] { return t->GetLocalPosition(); },
                                   [t](Vector3 v) { t->SetLocalPosition(v); }, to, d, t);
}
Tween LocalMoveX(Transform* t, float to, float d) {
    return Axis(t, 0, to, d, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveY(Transform* t, float to, float d) {
    return Axis(t, 1, to, d, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveZ(Transform* t, float to, float d) {
    return Axis(t, 2, to, d, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
}

// ---- rotation -----------------------------------------------------------------

Tween Rotate(Transform* t, const Vector3& euler, float d, RotateMode mode) {
    // The last argument chooses world space, but it matters for Fast and FastBeyond360 alone; with
    // the axis modes Rotate and LocalRotate behave alike.
    return MakeRotation(t, euler, d, mode, false);
}
Tween LocalRotate(Transform* t, const Vector3& euler, float d, RotateMode mode) {
    return MakeRotation(t, euler, d, mode, true);
}
Tween RotateQuaternion(Transform* t, const Quaternion& to, float d) {
    // Takes no RotateMode, as a quaternion end cannot express extra full turns.
    return To([t] { return t->GetRotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to, d, t);
}
Tween LocalRotateQuaternion(Transform* t, const Quaternion& to, float d) {
    return To([t] { return t->GetLocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, to, d, t);
}

// ---- scale --------------------------------------------------------------------

Tween Scale(Transform* t, const Vector3& to, float d) {
    return MakeValueTween<Vector3>([t] { return t->GetLocalScale(); },
                                   [t](Vector3 v) { t->SetLocalScale(v); }, to, d, t);
}
// Sets one size for all axes, so unequal scales such as (1, 2, 1) end up equal.
Tween Scale(Transform* t, float to, float d) { return Scale(t, Vector3{to, to, to}, d); }
Tween ScaleX(Transform* t, float to, float d) {
    return Axis(t, 0, to, d, &Transform::GetLocalScale, &Transform::SetLocalScale);
}
Tween ScaleY(Transform* t, float to, float d) {
    return Axis(t, 1, to, d, &Transform::GetLocalScale, &Transform::SetLocalScale);
}
Tween ScaleZ(Transform* t, float to, float d) {
    return Axis(t, 2, to, d, &Transform::GetLocalScale, &Transform::SetLocalScale);
}

// ---- shakes and punches -------------------------------------------------------

Tween ShakePosition(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    // The random points are drawn now, not when the tween starts, so each loop repeats the same
    // shake. The duration is used twice, for the number of swings and for the tween's length.
    return MakeOffsetPath(t, OffsetKind::Position, d, VectorShake(d, strength, vibrato, randomness, fadeOut));
}
Tween ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return MakeOffsetPath(t, OffsetKind::Position, d, ScalarShake(d, strength, vibrato, randomness, fadeOut));
}
Tween ShakeRotation(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return MakeOffsetPath(t, OffsetKind::Rotation, d, VectorShake(d, strength, vibrato, randomness, fadeOut));
}
Tween ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    // The offsets are applied as Euler angles, so strength is in degrees.
    return MakeOffsetPath(t, OffsetKind::Rotation, d, ScalarShake(d, strength, vibrato, randomness, fadeOut));
}
Tween ShakeScale(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                 bool fadeOut) {
    // Offsets are added to the scale, not multiplied: strength 1 on a scale of 1 can swing between
    // 0 and 2.
    return MakeOffsetPath(t, OffsetKind::Scale, d, VectorShake(d, strength, vibrato, randomness, fadeOut));
}
Tween ShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return MakeOffsetPath(t, OffsetKind::Scale, d, ScalarShake(d, strength, vibrato, randomness, fadeOut));
}

Tween PunchPosition(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return MakeOffsetPath(t, OffsetKind::Position, d, Punch(d, punch, vibrato, elasticity));
}
Tween PunchRotation(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return MakeOffsetPath(t, OffsetKind::Rotation, d, Punch(d, punch, vibrato, elasticity));
}
Tween PunchScale(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    // For a scale of 1, a punch of 0.5, elasticity 1 and 5 swings, the first two peaks are 1.5 and
    // 0.6.
    return MakeOffsetPath(t, OffsetKind::Scale, d, Punch(d, punch, vibrato, elasticity));
}

} // namespace eng::Tweens
