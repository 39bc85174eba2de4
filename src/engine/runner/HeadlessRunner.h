#pragma once
// Runs a world without a window: every frame advances the clocks by a fixed
// simulated step, as fast as the machine allows, except that while HTTP
// requests are in flight the simulated clock never outruns the wall clock.

#include <cstdint>

namespace eng {

class World;

struct RunLimits {
    float frameDt = 1.0f / 60.0f;
    int64_t maxFrames = -1;   // -1: no frame limit
    double maxSeconds = -1.0; // simulated seconds; -1: no limit
};

class HeadlessRunner {
public:
    // Steps until the world asks to quit or a limit is reached; returns the frames run.
    static int64_t Run(World& world, const RunLimits& limits);
};

} // namespace eng
