/*
 * Lets a source and its tokens share one mutex-guarded state: the flag flips once, and the call
 * that flips it takes the callback list and runs it. Registrations and timers hold that state
 * weakly, so neither keeps it alive. A linked source is an ordinary source with its cancellation
 * registered on every parent token; destroying it or assigning over it withdraws those
 * registrations and its timer.
 */
#include "engine/routine/Cancellation.h"

#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Task.h"

namespace eng {
namespace detail {
struct CancelState {
    std::mutex mutex;
    bool cancelled = false;
    uint64_t nextId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;

    void Cancel() {
        std::vector<std::pair<uint64_t, std::function<void()>>> run;
        {
            std::lock_guard lock(mutex);
            if (cancelled) return;
            cancelled = true;
            run.swap(callbacks);
        }
        // Runs with the mutex released, so a callback can query, register on or dispose from this
        // same state without deadlocking.
        for (auto& [id, fn] : run)
            Log::Guarded(fn);
    }
};
} // namespace detail

void CancellationRegistration::Dispose() {
    auto s = _state.lock();
    if (!s) return;
    std::lock_guard lock(s->mutex);
    // Once Cancel has swapped the list out nothing matches here, so disposing from inside a
    // callback doesn't hold back the others already taken.
    std::erase_if(s->callbacks, [&](const auto& p) { return p.first == _id; });
    _state.reset();
}

bool CancellationToken::IsCancellationRequested() const {
    if (!_state) return false;
    std::lock_guard lock(_state->mutex);
    return _state->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!_state) return {};
    {
        std::lock_guard lock(_state->mutex);
        if (!_state->cancelled) {
            uint64_t id = ++_state->nextId;
            _state->callbacks.emplace_back(id, std::move(fn));
            return CancellationRegistration(_state, id);
        }
    }
    // Reached only when already cancelled; fn is still intact because the move sits in the branch
    // that returns. It runs outside the lock, and an exception from it goes to the caller.
    fn();
    return {};
}

CancellationTokenSource::CancellationTokenSource()
    : _state(std::make_shared<detail::CancelState>()) {}

// The timer id is zeroed in o, so o's destructor can't cancel the timer that now belongs here.
CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& o) noexcept
    : _state(std::move(o._state))
    , _links(std::move(o._links))
    , _timer(std::exchange(o._timer, 0)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& o) noexcept {
    if (this != &o) {
        Release();
        _state = std::move(o._state);
        _links = std::move(o._links);
        _timer = std::exchange(o._timer, 0);
    }
    return *this;
}

CancellationTokenSource::~CancellationTokenSource() { Release(); }

void CancellationTokenSource::Release() {
    for (auto& [token, reg] : _links)
        reg.Dispose();
    _links.clear();
    if (_timer)
        if (World* w = World::Current()) w->CancelTimer(_timer);
    _timer = 0;
}

bool CancellationTokenSource::IsCancellationRequested() const { return Token().IsCancellationRequested(); }

void CancellationTokenSource::Cancel() {
    if (_state) _state->Cancel();
}

void CancellationTokenSource::CancelAfter(float seconds) {
    World* w = World::Current();
    if (!w || seconds <= 0.0f) {
        Cancel();
        return;
    }
    // A new delay replaces the old one: CancelAfter(5) and then CancelAfter(1) leaves just the
    // one-second timer.
    if (_timer) w->CancelTimer(_timer);
    std::weak_ptr<detail::CancelState> weak = _state;
    _timer = w->AddRealtimeTimer(seconds, [weak] {
        if (auto s = weak.lock()) s->Cancel();
    });
}

CancellationTokenSource
CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancelState> weak = linked._state;
    for (const CancellationToken& t : tokens) {
        // If t is already cancelled, this runs during Register and the linked source is returned
        // cancelled.
        auto reg = t.Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        });
        linked._links.emplace_back(t, reg);
    }
    return linked;
}

} // namespace eng
