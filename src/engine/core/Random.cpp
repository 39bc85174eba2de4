/*
 * Draws every value from one Mersenne Twister stream with a fixed starting seed, so the same seed
 * and the same calls in the same order repeat. Sphere, circle and integer draws retry until a
 * value fits, so they use a varying number of raw draws.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace eng {
namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}
} // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

uint32_t Random::Next() { return Generator()(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps the draw uniform for spans that do not divide 2^32.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // For span 6, 2^32 leaves remainder 4, so limit is 4294967292 and the top four raw values are
    // redrawn.
    uint64_t x;
    do
        x = Next();
    while (x >= limit);
    return int(int64_t(min) + int64_t(x % span));
}

float Random::Value() { return float(double(Next()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        // A point too near the centre is redrawn, because dividing by a tiny length loses
        // precision.
        float len = glm::length(v);
        if (len > 1e-4f) return v / len;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Quaternion Random::Rotation() {
    // Shoemake's uniform quaternion.
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

} // namespace eng
