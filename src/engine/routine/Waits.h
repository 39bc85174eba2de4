#pragma once
// What a routine or task can co_await, checked at the matching phase of the frame.

#include <coroutine>
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace eng {

namespace detail {
template <class P>
void Suspend(std::coroutine_handle<P> h, RoutineScheduler::WaitKind kind, double until = 0.0,
             std::function<bool()> pred = {}) {
    RoutineScheduler& s = RoutineScheduler::Current();
    RoutineScheduler::Entry e;
    e.handle = h;
    e.state = StateOf(h);
    e.kind = kind;
    e.until = until;
    e.predicate = std::move(pred);
    e.frame = s.frame;
    s.Add(std::move(e));
}
} // namespace detail

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s)
        : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::Seconds, RoutineScheduler::Current().time + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of unscaled time have passed.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s)
        : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::SecondsRealtime,
                        RoutineScheduler::Current().realtime + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes after the FixedUpdate calls of the next fixed step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::FixedStep);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) where pred() is true.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p)
        : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::Until, 0.0, std::move(pred));
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) where pred() is false.
struct WaitWhile {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p)
        : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h, RoutineScheduler::WaitKind::While, 0.0, std::move(pred));
    }
    void await_resume() const noexcept {}
};

} // namespace eng
