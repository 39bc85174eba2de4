#pragma once
// Keeps the coroutines that wait on frames, time, conditions, fixed steps and
// the end of the frame, and resumes them at their place in the world's frame.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class RoutineState;

class RoutineScheduler {
public:
    enum class WaitKind { NextFrame, Seconds, SecondsRealtime, Until, While, Ready, FixedStep, EndOfFrame };

    struct Entry {
        std::coroutine_handle<> handle;      // resumed directly when no routine state
        std::shared_ptr<RoutineState> state; // routine behind the handle (skipped once done)
        WaitKind kind = WaitKind::NextFrame;
        double until = 0.0;              // for timed waits: the clock value to reach
        std::function<bool()> predicate; // for Until / While
        int64_t frame = 0;               // frame in which the wait began
    };

    // The scheduler of the current world.
    static RoutineScheduler& Current();

    // Registering
    void Add(Entry entry);
    // Resumes a coroutine at the next routine phase (this frame if it has not run yet).
    void AddReady(std::shared_ptr<RoutineState> state);

    // Driving (called by the world's frame)
    void ResumeFrameWaits(int64_t frame, double time, double realtime); // phase 6
    void ResumeFixedWaits();                                            // phase 2
    void ResumeEndOfFrameWaits();                                       // phase 10
    // Frees every waiting frame without resuming it (world shutdown).
    void Clear();

    size_t WaitingCount() const { return _frameWaits.size() + _fixedWaits.size() + _endOfFrameWaits.size(); }

    // The clocks the timed waits read when they begin.
    int64_t frame = 0;
    double time = 0.0;
    double realtime = 0.0;

private:
    static void ResumeEntry(Entry& e);
    std::vector<Entry> _frameWaits;
    std::vector<Entry> _fixedWaits;
    std::vector<Entry> _endOfFrameWaits;
};

} // namespace eng
