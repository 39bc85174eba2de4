#pragma once
// IApplicationIdentity: a provider of the application's identity, asked once
// per request with a cancellation token and a time-out.

#include <chrono>
#include <string>

#include "engine/routine/Cancellation.h"
#include "engine/routine/Task.h"
#include "game/consent/async/OperationResult.h"

namespace game::identity {

// The identity on success; a failure's Result is "" and its Message says why.
using IdentityResult = OperationResult<std::string>;

class IApplicationIdentity {
public:
    virtual ~IApplicationIdentity() = default;
    // timeout: how long to wait for the platform; Options::InfiniteTimeout waits without a limit.
    virtual eng::Task<IdentityResult> RequestAsync(eng::CancellationToken token,
                                                   std::chrono::milliseconds timeout) = 0;
};

} // namespace game::identity
