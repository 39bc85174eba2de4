/*
 * Drives a world in real time, in a fixed order for each frame: changed settings, window events, a
 * step by the measured time, the stop check, an optional capture, then present and sleep. The stop
 * check comes before the present because the capture has to know that this frame is the last.
 * Capture returns an empty string on success, so its return value goes straight into the result.
 */
#include "engine/runner/WindowedRunner.h"

#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Window.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderModule.h"

namespace eng {
namespace {

std::string Capture(World& world, const std::string& path) {
    auto* renderer = world.GetModule<RenderModule>();
    CpuImage image;
    if (!renderer || !renderer->ReadScreen(image)) return "No frame was drawn to take a screenshot of";
    std::string error;
    if (!ImageFile::WritePng(path, image, &error)) return error;
    return {};
}

} // namespace

WindowedRunResult WindowedRunner::Run(World& world, Window& window, const RunLimits& limits,
                                      const std::string& screenshotPath) {
    using Clock = FramePacer::Clock;
    WindowedRunResult result;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    FramePacer pacer;
    pacer.Start(start);
    auto previous = start;
    // Start values that ordinary settings do not hold, so the first pass applies both to the
    // window; later passes touch it only after a change.
    int appliedRate = 0x7fffffff;
    int appliedSleep = 0x7fffffff;

    // A limit of exactly zero runs no frame, while a negative one never stops the loop.
    bool last = world.QuitRequested() || limits.maxFrames == 0 || limits.maxSeconds == 0.0;
    while (!last) {
        if (Application::targetFrameRate != appliedRate) {
            appliedRate = Application::targetFrameRate;
            window.SetVsync(appliedRate <= 0);
        }
        if (Application::sleepTimeout != appliedSleep) {
            appliedSleep = Application::sleepTimeout;
            window.SetScreenSaverAllowed(appliedSleep != SleepTimeout::NeverSleep);
        }
        window.PumpEvents();
        auto now = Clock::now();
        // The first frame has no previous one to measure from: it counts as one frame of the target rate.
        float dt = result.frames == 0 ? 1.0f / float(appliedRate > 0 ? appliedRate : 60)
                                      : std::chrono::duration<float>(now - previous).count();
        previous = now;
        world.Step(dt);
        ++result.frames;

        // Checked after the step, so a quit requested during it still gets this frame captured and
        // presented.
        last = world.QuitRequested() || (limits.maxFrames >= 0 && result.frames >= limits.maxFrames) ||
               (limits.maxSeconds >= 0.0 && elapsed() + 1e-9 >= limits.maxSeconds);
        if (last && !screenshotPath.empty()) result.screenshotError = Capture(world, screenshotPath);
        window.Present();
        if (!last) std::this_thread::sleep_until(pacer.NextFrameStart(Clock::now(), appliedRate));
    }
    // The loop body never ran, so Capture had no chance to report the lack of a frame.
    if (result.frames == 0 && !screenshotPath.empty())
        result.screenshotError = "No frame was drawn to take a screenshot of";
    return result;
}

} // namespace eng
