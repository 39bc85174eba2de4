#pragma once
// The engine's random generator: one seedable stream for the whole game
// (--seed), so scripted runs repeat exactly.

#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
public:
    // Seeding
    static void InitState(uint32_t seed);

    // Draws
    // Integer in [min, max); an empty range (max <= min) gives min, so a draw from 0 to 0 gives 0.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    // A rotation drawn uniformly over all rotations.
    static Quaternion Rotation();
    // Raw 32-bit draw (for shuffles and hashing).
    static uint32_t Next();
};

} // namespace eng
