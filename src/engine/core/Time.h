#pragma once
// Frame and physics time of the current world. Inside FixedUpdate, deltaTime
// is the fixed step.

#include <cstdint>

namespace eng {

// The clocks the world advances each frame.
struct Clock {
    double time = 0.0;         // scaled seconds since start
    double unscaledTime = 0.0; // unscaled seconds since start
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f; // scaled; 0 while the time scale is 0
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static int64_t frameCount();

    // Scales game time (0 pauses it; unscaled clocks keep running). Negative values are refused.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
};

} // namespace eng
