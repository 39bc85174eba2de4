#pragma once
// A colour gradient: colour keys and alpha keys at times in [0, 1],
// blended linearly between keys (scene data: flashing lights, particles).

#include <vector>

#include "engine/core/Color.h"
#include "engine/data/Reflection.h"

namespace eng {

struct GradientColorKey : Record {
    ENG_TYPE(GradientColorKey)
public:
    GradientColorKey() = default;
    GradientColorKey(Color c, float t)
        : color(c)
        , time(t) {}
    Color color = Color::White();
    float time = 0.0f;
};

struct GradientAlphaKey : Record {
    ENG_TYPE(GradientAlphaKey)
public:
    GradientAlphaKey() = default;
    GradientAlphaKey(float a, float t)
        : alpha(a)
        , time(t) {}
    float alpha = 1.0f;
    float time = 0.0f;
};

struct Gradient : Record {
    ENG_TYPE(Gradient)
public:
    // Keys in time order; no keys mean white, fully opaque.
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    // The colour at time t (clamped to [0, 1]).
    Color Evaluate(float t) const;
};

} // namespace eng
