#pragma once
// Runs a world in a window on the real clock: every frame handles the
// window's events, steps the world by the real time that passed, shows the
// frame and waits so frames come at most Application::targetFrameRate times a
// second (vsync off while capped; on when uncapped). Applies
// Application::sleepTimeout. Limits count frames and real seconds.

#include <cstdint>
#include <string>

#include "engine/runner/HeadlessRunner.h"

namespace eng {

class World;
class Window;

struct WindowedRunResult {
    int64_t frames = 0;
    // Filled when a screenshot was asked for and could not be written.
    std::string screenshotError;
};

class WindowedRunner {
public:
    // Steps until the world asks to quit or a limit is reached (frameDt is not used). With a
    // screenshot path, the last frame drawn is written there as a PNG before it is shown.
    static WindowedRunResult Run(World& world, Window& window, const RunLimits& limits,
                                 const std::string& screenshotPath = "");
};

} // namespace eng
