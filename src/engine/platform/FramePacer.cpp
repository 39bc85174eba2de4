#include "engine/platform/FramePacer.h"

namespace eng {

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        _next = now;
        return now;
    }
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    _next += period;
    // Late by a whole frame or more: start over from now rather than rushing.
    if (_next + period < now) _next = now;
    if (_next < now) return now;
    return _next;
}

} // namespace eng
