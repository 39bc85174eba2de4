/*
 * Registers the clip types for reflection and turns a clip plus a time into a pose. A caller maps
 * its running state time with ClipTime and passes the result to Sample, which finds each curve's
 * target below the root, asks Evaluate for the value and writes it to the transform or active
 * flag. The clip itself keeps no playback state.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_REFLECT(ClipKey, eng::Record) {
    ENG_FIELD(time);
    ENG_FIELD(value);
}

ENG_REFLECT(ClipCurve, eng::Record) {
    ENG_FIELD(path);
    ENG_FIELD(property);
    ENG_FIELD(keys);
}

ENG_REFLECT(AnimationEventInfo, eng::Record) {
    ENG_FIELD(time);
    ENG_FIELD(functionName);
    ENG_FIELD(intParameter);
    ENG_FIELD(floatParameter);
    ENG_FIELD(stringParameter);
    ENG_FIELD(objectParameter);
}

ENG_REFLECT(AnimationClip, eng::ConfigAsset) {
    ENG_FIELD(length);
    ENG_FIELD(frameRate);
    ENG_FIELD(loop);
    ENG_FIELD(curves);
    ENG_FIELD(events);
}

// With length 2, state time 5 shows clip time 1 when looping and 2 when not.
float AnimationClip::ClipTime(float stateTime) const {
    if (length <= 0.0f) return 0.0f;
    if (loop) return Mathf::Repeat(stateTime, length);
    return Mathf::Clamp(stateTime, 0.0f, length);
}

Vector3 AnimationClip::Evaluate(const ClipCurve& curve, float t) {
    const auto& keys = curve.keys;
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two checks above leave t strictly between the first and last key, so the result has a
    // key before it and is never the end. With keys at 0, 1, 1 and 2, t = 1 picks the second key
    // at 1 as `a`.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    if (curve.property == ClipProperty::Active) return a.value;
    float span = b.time - a.time;
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return Vec3::LerpUnclamped(a.value, b.value, f);
}

void AnimationClip::Sample(Transform* root, float t) const {
    for (const ClipCurve& curve : curves) {
        // Without this skip, Evaluate's zero for an empty curve would be written, collapsing a
        // scale to nothing.
        if (curve.keys.empty()) continue;
        Transform* target = curve.path.empty() ? root : root->Find(curve.path);
        if (!target) continue;
        Vector3 v = Evaluate(curve, t);
        switch (curve.property) {
        case ClipProperty::LocalPosition:
            target->SetLocalPosition(v);
            break;
        case ClipProperty::LocalEulerAngles:
            target->SetLocalRotation(Quat::Euler(v));
            break;
        case ClipProperty::LocalScale:
            target->SetLocalScale(v);
            break;
        case ClipProperty::Active: {
            bool active = v.x >= 0.5f;
            // Sampling repeats while a clip plays, so SetActive is called only on a real change.
            if (target->GetGameObject()->ActiveSelf() != active) target->GetGameObject()->SetActive(active);
            break;
        }
        }
    }
}

} // namespace eng
