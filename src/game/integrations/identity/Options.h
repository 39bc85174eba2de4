#pragma once
// Options of an identity request: the time-out per attempt, the caller's
// cancellation, the pause between attempts and how many attempts to make.

#include <chrono>

#include "engine/routine/Cancellation.h"

namespace game::identity {

struct Options {
    // A time-out that never fires.
    static constexpr std::chrono::milliseconds InfiniteTimeout{-1};

    std::chrono::milliseconds Timeout{500};
    eng::CancellationToken Token;
    std::chrono::milliseconds RetryInterval{100};
    // 0 or less still makes one attempt.
    int RetryAttempts = 3;

    Options() = default;
    Options(std::chrono::milliseconds timeout, eng::CancellationToken token,
            std::chrono::milliseconds retryInterval, int retryAttempts)
        : Timeout(timeout)
        , Token(std::move(token))
        , RetryInterval(retryInterval)
        , RetryAttempts(retryAttempts) {}
};

} // namespace game::identity
