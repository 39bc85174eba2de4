/*
 * Registers the gradient records' fields for reflection and evaluates a gradient by running Locate
 * once per key list, so colour and alpha keys may sit at different times.
 */
#include "engine/tween/Gradient.h"

namespace eng {

ENG_REFLECT(GradientColorKey, eng::Record) {
    ENG_FIELD(color);
    ENG_FIELD(time);
}

ENG_REFLECT(GradientAlphaKey, eng::Record) {
    ENG_FIELD(alpha);
    ENG_FIELD(time);
}

ENG_REFLECT(Gradient, eng::Record) {
    ENG_FIELD(colorKeys);
    ENG_FIELD(alphaKeys);
}

namespace {
// Index of the last key at or before t, and the blend towards the next one.
template <class Key>
void Locate(const std::vector<Key>& keys, float t, size_t& i, float& blend) {
    i = 0;
    blend = 0.0f;
    if (t <= keys.front().time) return;
    if (t >= keys.back().time) {
        i = keys.size() - 1;
        return;
    }
    // Here t lies strictly between the first and last times, so with keys in time order the loop
    // stops while i + 1 is still a valid index. Times 0, 0.5, 1 and t = 0.75 give i = 1 and a
    // blend of 0.5.
    while (i + 1 < keys.size() && keys[i + 1].time <= t)
        ++i;
    float span = keys[i + 1].time - keys[i].time;
    blend = span > 0.0f ? (t - keys[i].time) / span : 0.0f;
}
} // namespace

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color c = Color::White();
    if (!colorKeys.empty()) {
        size_t i;
        float f;
        Locate(colorKeys, t, i, f);
        const Color& a = colorKeys[i].color;
        // The last key has no next one, so it is paired with itself.
        const Color& b = colorKeys[std::min(i + 1, colorKeys.size() - 1)].color;
        c = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1.0f};
    }
    if (!alphaKeys.empty()) {
        size_t i;
        float f;
        Locate(alphaKeys, t, i, f);
        float a = alphaKeys[i].alpha;
        float b = alphaKeys[std::min(i + 1, alphaKeys.size() - 1)].alpha;
        c.a = a + (b - a) * f;
    }
    return c;
}

} // namespace eng
