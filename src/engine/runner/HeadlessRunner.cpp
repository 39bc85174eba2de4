#include "engine/runner/HeadlessRunner.h"

#include "engine/core/World.h"
#include "engine/runner/HeadlessPacer.h"

namespace eng {

int64_t HeadlessRunner::Run(World& world, const RunLimits& limits) {
    int64_t frames = 0;
    double simulated = 0.0;
    HeadlessPacer pacer;
    while (!world.QuitRequested()) {
        if (limits.maxFrames >= 0 && frames >= limits.maxFrames) break;
        // The last frame may not overshoot a time limit by a whole step's rounding.
        if (limits.maxSeconds >= 0.0 && simulated + 1e-9 >= limits.maxSeconds) break;
        pacer.BeforeStep(world, limits.frameDt);
        world.Step(limits.frameDt);
        simulated += limits.frameDt;
        ++frames;
    }
    return frames;
}

} // namespace eng
