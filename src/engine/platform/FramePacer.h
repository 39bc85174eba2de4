#pragma once
// Frame pacing for the windowed runner: when the next frame may start so that
// frames come at most `targetFrameRate` times a second. A frame that ran late
// moves the schedule on instead of letting the following frames rush to catch up.

#include <chrono>

namespace eng {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The first frame starts at `now`.
    void Start(Clock::time_point now) { _next = now; }
    // After a frame ended at `now`: the time the next frame should start (now when uncapped).
    Clock::time_point NextFrameStart(Clock::time_point now, int targetFrameRate);

private:
    Clock::time_point _next{};
};

} // namespace eng
