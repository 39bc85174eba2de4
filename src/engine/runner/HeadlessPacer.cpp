/*
 * Holds back a step until one frameDt after the previous paced start, and drops that schedule once
 * no request is in flight.
 */
#include "engine/runner/HeadlessPacer.h"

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
    Clock::time_point now = Clock::now();
    if (_pacing && now < _nextStart) {
        std::this_thread::sleep_until(_nextStart);
        // Counting from the planned start, not the real wake-up, keeps late wake-ups from adding
        // up.
        now = _nextStart;
    }
    _pacing = true;
    _nextStart = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameDt));
}

} // namespace eng
