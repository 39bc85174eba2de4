/*
 * Holds a colour as four floats, opaque unless an alpha is given. The constructors and FromBytes
 * store their values without clamping; Lerp clamps its parameter but not the channels.
 */
#pragma once
// Colours: linear RGBA floats in [0, 1].

#include "engine/core/Math.h"

namespace eng {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    // From 0..255 channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by a float keeps the fraction: 128 gives about 0.502, where integer division
        // would give 0. An input above 255 gives a channel above 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(const Color& x, const Color& y, float t) {
        // A t of 1.5 acts as 1, so the result stops at y and does not run past it.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Vector4 ToVector() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace eng
