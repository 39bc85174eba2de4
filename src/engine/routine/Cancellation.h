#pragma once
// Cancellation: a source that cancels, tokens that observe it, linked
// sources that cancel when any parent does, and timed cancellation against
// the world's unscaled clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

namespace detail {
struct CancelState;
}

// Undoes a Register call (Dispose); dropping it keeps the callback registered.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancelState> s, uint64_t id)
        : _state(std::move(s))
        , _id(id) {}
    void Dispose();

private:
    std::weak_ptr<detail::CancelState> _state;
    uint64_t _id = 0;
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s)
        : _state(std::move(s)) {}

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return bool(_state); }
    // Throws OperationCanceledException when cancelled.
    void ThrowIfCancellationRequested() const;
    // Runs fn on cancellation (at once, on this thread, if already cancelled).
    CancellationRegistration Register(std::function<void()> fn) const;

private:
    std::shared_ptr<detail::CancelState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    CancellationTokenSource(CancellationTokenSource&& o) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& o) noexcept;

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const;
    // Cancels and runs the registered callbacks on this thread, once.
    void Cancel();
    // Cancels once `seconds` of unscaled time have passed (checked at frame start).
    void CancelAfter(float seconds);
    // A source cancelled by Cancel or by any of the given tokens.
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

private:
    void Release();
    std::shared_ptr<detail::CancelState> _state;
    std::vector<std::pair<CancellationToken, CancellationRegistration>> _links;
    uint64_t _timer = 0;
};

} // namespace eng
