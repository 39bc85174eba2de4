#include "engine/platform/HeadlessPacer.h"

#include <thread>

#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"

namespace eng {

void HeadlessPacer::BeforeStep(World& world, float frameDt) {
    const HttpClient* http = world.GetModule<HttpClient>();
    if (!http || http->InFlight() == 0) {
        _pacing = false;
        return;
    }
    double simulated = world.GetClock().realtimeSinceStartup;
    if (!_pacing) {
        _pacing = true;
        _wallStart = Clock::now();
        _simulatedStart = simulated;
    }
    // The frame about to run ends its clock at simulated + frameDt: wait until the wall clock has got there.
    auto due = _wallStart + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(simulated + frameDt - _simulatedStart));
    std::this_thread::sleep_until(due);
}

} // namespace eng
