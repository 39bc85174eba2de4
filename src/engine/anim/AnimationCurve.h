#pragma once
// AnimationCurve: a number as a function of another, given by keys in scene
// data ({"keys": [{"time": 0, "value": 0.8}, {"time": 0.3, "value": 1.2}]}).
// Between keys the value is interpolated linearly; before the first key and
// after the last it holds their values; without keys it is 0.

#include <vector>

#include "engine/data/Reflection.h"

namespace eng {

struct CurveKey : Record {
    ENG_TYPE(CurveKey)
public:
    CurveKey() = default;
    CurveKey(float t, float v)
        : time(t)
        , value(v) {}
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve : Record {
    ENG_TYPE(AnimationCurve)
public:
    std::vector<CurveKey> keys; // in time order

    // The value at `time`.
    float Evaluate(float time) const;
};

} // namespace eng
