#pragma once
// Keeps a headless world's simulated clock from outrunning the wall clock
// while HTTP requests are in flight: each frame then starts at least one
// simulated step after the one before, so a network time-out measured in real
// time and a wait measured in frames agree (a 1.5 s limit lasts 1.5 s of
// both). A frame that ran late moves the schedule on; nothing catches up.
// Without requests in flight frames run as fast as the machine allows.

#include <chrono>

namespace eng {

class World;

class HeadlessPacer {
public:
    // Call before each simulated step of `frameDt` seconds; sleeps as long as needed.
    void BeforeStep(World& world, float frameDt);

private:
    using Clock = std::chrono::steady_clock;
    bool _pacing = false;
    Clock::time_point _nextStart{};
};

} // namespace eng
