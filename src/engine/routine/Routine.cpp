/*
 * Drives coroutine frames through a RoutineState that resumes, stops and frees them. Start ties
 * frame and state together, lets the owner adopt the state and runs to the first wait; a nested
 * routine gets a child state whose end passes control to its parent. Resume depth and stop
 * requests are kept on the root, because a frame must not be destroyed while it is executing. A
 * routine's end also wakes the routines awaiting it.
 */
#include "engine/routine/Routine.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace eng {

// ---- Routine --------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(o._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy(); // never started
}

// The exception is logged and goes no further: the coroutine proceeds to its final suspend, so a
// throwing routine ends like one that returned.
void Routine::promise_type::unhandled_exception() { Log::Exception(std::current_exception()); }

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) return std::noop_coroutine();
    if (state->_parent) {
        // Nested: hand control straight back to the parent; it frees this frame.
        state->_done = true;
        return state->_parent->_frame;
    }
    state->Finish();
    return std::noop_coroutine();
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    RoutineState* p = parent.promise().state;
    auto cs = std::make_shared<RoutineState>();
    // Ownership of the frame moves to cs; the awaiter's destructor then frees a child only if it
    // was never started.
    cs->_frame = std::exchange(child, nullptr);
    cs->_frame.promise().state = cs.get();
    cs->_owner = p ? p->_owner : nullptr;
    cs->_parent = p;
    if (p) p->_child = cs;
    childState = cs;
    cs->_frame.resume(); // runs to its first wait (the root's resume depth already covers it)
    if (cs->_done) {
        if (p) p->_child.reset();
        return false;
    }
    return true;
}

void Routine::NestedAwaiter::await_resume() {
    if (childState) {
        // The child's frame goes with the last reference to its state, which can be the one held
        // by the Resume call still on the stack.
        if (RoutineState* p = childState->_parent) p->_child.reset();
        childState->_parent = nullptr;
        childState.reset();
    }
}

Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) child.destroy();
}

// ---- Coroutine --------------------------------------------------------------

bool Coroutine::IsRunning() const { return _state && !_state->IsDone(); }

// A finished target has already notified its waiters, so suspending on it would leave this routine
// waiting forever.
bool Coroutine::Awaiter::await_ready() const noexcept { return !target || target->IsDone(); }

void Coroutine::Awaiter::await_suspend(Routine::Handle waiter) {
    RoutineState* w = waiter.promise().state;
    if (w) target->_waiters.push_back(w->shared_from_this());
}

// ---- RoutineState -----------------------------------------------------------

RoutineState::~RoutineState() {
    if (_frame) _frame.destroy();
}

RoutineState* RoutineState::Root() {
    RoutineState* s = this;
    while (s->_parent)
        s = s->_parent;
    return s;
}

std::shared_ptr<RoutineState> RoutineState::Start(Routine::Handle frame, Component* owner) {
    auto s = std::make_shared<RoutineState>();
    s->_frame = frame;
    frame.promise().state = s.get();
    s->_owner = owner;
    // Adoption precedes the first Resume because a routine that never waits already calls
    // ReleaseRoutine during it.
    if (owner) owner->AdoptRoutine(s);
    s->Resume();
    return s;
}

void RoutineState::Resume() {
    if (_done || !_frame) return;
    auto keep = shared_from_this();
    // Looked up before resuming: a nested routine that finishes loses its _parent link, and Root()
    // would then no longer find the root whose depth was raised.
    RoutineState* root = Root();
    auto keepRoot = root->shared_from_this();
    ++root->_resumeDepth;
    _frame.resume();
    --root->_resumeDepth;
    if (root->_resumeDepth == 0 && root->_stopRequested && !root->_done) root->Stop();
}

void RoutineState::Stop() {
    if (_done) return;
    RoutineState* root = Root();
    if (root->_resumeDepth > 0) {
        // Stopping from inside the running routine: take effect once it suspends.
        root->_stopRequested = true;
        return;
    }
    auto keep = shared_from_this();
    // Set before the frame is destroyed, since destructors of its locals may call Stop or Resume
    // on this state; both then return at once.
    _done = true;
    if (_child) {
        _child->_parent = nullptr;
        _child->_done = true;
        _child.reset();
    }
    if (_frame) {
        _frame.destroy();
        _frame = nullptr;
    }
    NotifyWaiters(false);
    if (_owner) _owner->ReleaseRoutine(this);
}

void RoutineState::Finish() {
    auto keep = shared_from_this();
    _done = true;
    _frame.destroy(); // suspended at its final point: safe to free here
    _frame = nullptr;
    if (_owner) _owner->ReleaseRoutine(this);
    NotifyWaiters(true);
}

// After a natural end waiters resume right here, inside Finish; after a stop they are queued, so
// Stop returns before they continue. Waiters are held weakly, and those gone or done are skipped.
void RoutineState::NotifyWaiters(bool immediate) {
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto& weak : waiters) {
        auto w = weak.lock();
        if (!w || w->_done) continue;
        if (immediate)
            w->Resume();
        else
            RoutineScheduler::Current().AddReady(std::move(w));
    }
}

} // namespace eng
