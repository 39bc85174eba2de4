#pragma once
// Task<T>: asynchronous code as hot coroutines (they run at once to their
// first wait), awaitable more than once, carrying a result or an error.
// TaskCompletionSource<T> completes a task from any thread; continuations of
// such a task then run on the main thread through World::Post.
//
// An error that nobody observes (by awaiting or reading it) is logged as an
// exception when the last handle to the task goes away. A task still waiting
// when its world ends is destroyed with the world (its frame freed, its
// result never set).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {

class World;

// Thrown into code that awaits a cancelled operation.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException()
        : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& what)
        : std::runtime_error(what) {}
};

World* CurrentWorldForTasks();

namespace detail {

// Posts fn to the world's main thread, or runs it at once without a world.
void PostToWorld(World* world, std::function<void()> fn);
// Task frames are known to the world they started in while they run: those still suspended when
// it ends (awaiting what will never complete) are destroyed with it instead of leaking.
void TrackTaskFrame(World* world, std::coroutine_handle<> frame);
void UntrackTaskFrame(World* world, std::coroutine_handle<> frame);
// Called by the world as it ends, after its routines are gone.
void DestroyTaskFrames(World* world);
void LogUnobserved(std::exception_ptr e);

struct TaskStateBase {
    std::mutex mutex;
    bool completed = false;
    bool observed = false;
    std::exception_ptr error;
    World* postTo = nullptr; // set for completion sources: continuations go through Post
    std::vector<std::function<void()>> continuations;

    ~TaskStateBase() {
        if (error && !observed) LogUnobserved(error);
    }
    // Registers a continuation; false when already complete (the caller goes on at once).
    bool AddContinuation(std::function<void()> fn) {
        std::lock_guard lock(mutex);
        if (completed) return false;
        continuations.push_back(std::move(fn));
        return true;
    }
    bool IsCompleted() {
        std::lock_guard lock(mutex);
        return completed;
    }
    // Marks complete (after the value or error was stored under the lock) and runs the continuations.
    void RunContinuations(std::vector<std::function<void()>> conts) {
        for (auto& c : conts) {
            if (postTo)
                PostToWorld(postTo, std::move(c));
            else
                c();
        }
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
    bool TrySet(std::optional<T> v, std::exception_ptr e) {
        std::vector<std::function<void()>> conts;
        {
            std::lock_guard lock(mutex);
            if (completed) return false;
            value = std::move(v);
            error = e;
            completed = true;
            conts.swap(continuations);
        }
        RunContinuations(std::move(conts));
        return true;
    }
};

template <>
struct TaskState<void> : TaskStateBase {
    bool TrySet(std::exception_ptr e) {
        std::vector<std::function<void()>> conts;
        {
            std::lock_guard lock(mutex);
            if (completed) return false;
            error = e;
            completed = true;
            conts.swap(continuations);
        }
        RunContinuations(std::move(conts));
        return true;
    }
};

// Builds the continuation that resumes an awaiting coroutine; a routine that
// was stopped meanwhile is not resumed.
template <class P>
std::function<void()> ResumeLater(std::coroutine_handle<P> h) {
    if constexpr (std::is_same_v<P, Routine::promise_type>) {
        std::weak_ptr<RoutineState> weak = StateOf(h);
        return [weak] {
            if (auto s = weak.lock(); s && !s->IsDone()) s->Resume();
        };
    } else {
        return [h] { h.resume(); };
    }
}

template <class T, class Promise>
struct TaskReturn {
    void return_value(T v) { static_cast<Promise*>(this)->state->TrySet(std::move(v), nullptr); }
    void unhandled_exception() {
        static_cast<Promise*>(this)->state->TrySet(std::nullopt, std::current_exception());
    }
};
template <class Promise>
struct TaskReturn<void, Promise> {
    void return_void() { static_cast<Promise*>(this)->state->TrySet(nullptr); }
    void unhandled_exception() { static_cast<Promise*>(this)->state->TrySet(std::current_exception()); }
};

} // namespace detail

template <class T = void>
class Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::TaskReturn<T, promise_type> {
        std::shared_ptr<State> state = std::make_shared<State>();
        World* world = CurrentWorldForTasks();
        Task get_return_object() {
            detail::TrackTaskFrame(world, std::coroutine_handle<promise_type>::from_promise(*this));
            return Task(state);
        }
        ~promise_type() {
            detail::UntrackTaskFrame(world, std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s)
        : _state(std::move(s)) {}

    // State
    bool Valid() const { return bool(_state); }
    bool IsCompleted() const { return _state && _state->IsCompleted(); }
    bool IsFaulted() const { return IsCompleted() && _state->error && !IsCanceled(); }
    bool IsCanceled() const {
        if (!IsCompleted() || !_state->error) return false;
        try {
            std::rethrow_exception(_state->error);
        } catch (const OperationCanceledException&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !_state->error; }
    // The stored error (marks it observed), or nullptr.
    std::exception_ptr Error() const {
        if (!IsCompleted()) return nullptr;
        _state->observed = true;
        return _state->error;
    }
    // The result; rethrows the error. Only for completed tasks (throws std::logic_error otherwise).
    T Result() const {
        if (!IsCompleted()) throw std::logic_error("Task result read before completion");
        _state->observed = true;
        if (_state->error) std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<T>) return *_state->value;
    }
    // Calls fn (on completion) with this task; at once if already complete.
    void ContinueWith(std::function<void(const Task&)> fn) const {
        Task self = *this;
        if (!_state->AddContinuation([self, fn] { fn(self); })) fn(self);
    }

    // Ready-made tasks
    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<State>();
        if constexpr (std::is_void_v<T>)
            s->TrySet(e);
        else
            s->TrySet(std::nullopt, e);
        return Task(s);
    }

    // Awaiting
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const { return state->IsCompleted(); }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            return state->AddContinuation(detail::ResumeLater(h));
        }
        T await_resume() const {
            state->observed = true;
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    std::shared_ptr<State> _state;
};

// Ready-made tasks
template <class T>
Task<T> FromResult(T value) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySet(std::move(value), nullptr);
    return Task<T>(s);
}
inline Task<void> CompletedTask() {
    auto s = std::make_shared<detail::TaskState<void>>();
    s->TrySet(nullptr);
    return Task<void>(s);
}

// A task completed by hand, from any thread.
template <class T = void>
class TaskCompletionSource {
public:
    using State = detail::TaskState<T>;
    // Continuations of the task will run on the current world's main thread.
    TaskCompletionSource();

    Task<T> GetTask() const { return Task<T>(_state); }

    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    bool TrySetResult(U value) {
        return _state->TrySet(std::move(value), nullptr);
    }
    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    bool TrySetResult() {
        return _state->TrySet(nullptr);
    }
    bool TrySetException(std::exception_ptr e) {
        if constexpr (std::is_void_v<T>)
            return _state->TrySet(e);
        else
            return _state->TrySet(std::nullopt, e);
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    std::shared_ptr<State> _state;
};

World* CurrentWorldForTasks();

template <class T>
TaskCompletionSource<T>::TaskCompletionSource()
    : _state(std::make_shared<State>()) {
    _state->postTo = CurrentWorldForTasks();
}

} // namespace eng
