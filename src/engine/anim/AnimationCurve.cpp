/*
 * Evaluates a keyed curve by scanning for the first key at or after the asked time, and registers
 * the key and curve types for reflection.
 */
#include "engine/anim/AnimationCurve.h"

namespace eng {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // Keys (0, 0.8) and (0.3, 1.2) give 1.0 at time 0.15.
        return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
    }
    return keys.back().value;
}

ENG_REFLECT(CurveKey, eng::Record) {
    ENG_FIELD(time);
    ENG_FIELD(value);
}

ENG_REFLECT(AnimationCurve, eng::Record) { ENG_FIELD(keys); }

} // namespace eng
