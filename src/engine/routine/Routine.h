#pragma once
// Routines: C++20 coroutines run by the world's frame, started on a component.
//
//   eng::Routine Blink() { for (;;) { Toggle(); co_await eng::WaitForSeconds(0.5f); } }
//   Coroutine c = StartCoroutine(Blink());   // runs at once up to its first wait
//
// Inside a routine, `co_await Child()` runs another routine nested (stopping the
// parent stops it); `co_await someCoroutine` waits for an independently started
// routine to end or be stopped.

#include <coroutine>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {

class Component;
class RoutineState;

// The return type of routine functions.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr; // set when started; owns the frame
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept
        : _handle(o._handle) {
        o._handle = nullptr;
    }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Hands the frame over to whoever starts it.
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }
    bool Valid() const { return bool(_handle); }

    // Awaiting a routine runs it nested inside the awaiting routine.
    struct NestedAwaiter {
        Handle child;
        std::shared_ptr<RoutineState> childState;
        bool await_ready() noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume();
        ~NestedAwaiter();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release(), nullptr}; }

private:
    explicit Routine(Handle h)
        : _handle(h) {}
    Handle _handle;
};

// Handle to a started routine; empty when the start was refused.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s)
        : _state(std::move(s)) {}

    // True until the routine ends or is stopped.
    bool IsRunning() const;
    explicit operator bool() const { return bool(_state); }
    const std::shared_ptr<RoutineState>& State() const { return _state; }

    // Awaiting a Coroutine waits for it to end or be stopped.
    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle waiter);
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    std::shared_ptr<RoutineState> _state;
};

// Book-keeping of one running routine (or of a routine nested in another).
class RoutineState : public std::enable_shared_from_this<RoutineState> {
public:
    ~RoutineState();

    bool IsDone() const { return _done; }
    Component* Owner() const { return _owner; }
    RoutineState* Root();

    // Starts a routine frame for an owner (nullptr: unowned, e.g. a task helper); runs it to its first wait.
    static std::shared_ptr<RoutineState> Start(Routine::Handle frame, Component* owner);
    // Resumes the frame from a wait (no-op when done), applying a stop requested meanwhile.
    void Resume();
    // Ends the routine without resuming it again; frees its frame. Safe from inside the routine itself.
    void Stop();

private:
    friend class Routine;
    friend class Coroutine;
    friend class Component;
    void Finish(); // natural end, from the final suspend point
    void NotifyWaiters(bool immediate);

    Routine::Handle _frame;
    Component* _owner = nullptr;
    RoutineState* _parent = nullptr;                   // set while nested in a parent
    std::shared_ptr<RoutineState> _child;              // the routine this one is awaiting nested
    std::vector<std::weak_ptr<RoutineState>> _waiters; // routines awaiting this one's end
    size_t _ownerIndex = size_t(-1);
    int _resumeDepth = 0;
    bool _done = false;
    bool _stopRequested = false;
};

namespace detail {
// The routine state behind a coroutine handle, or nullptr for other coroutines (tasks).
template <class P>
std::shared_ptr<RoutineState> StateOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_same_v<P, Routine::promise_type>) {
        return h.promise().state ? h.promise().state->shared_from_this() : nullptr;
    } else {
        return nullptr;
    }
}
} // namespace detail

} // namespace eng
