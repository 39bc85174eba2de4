#pragma once
// A cancellation that names the token which caused it, so a caller that
// passed several tokens can tell whose cancellation stopped the wait.

#include "engine/routine/Cancellation.h"
#include "engine/routine/Task.h"

namespace game {

class TokenCanceledException : public eng::OperationCanceledException {
public:
    explicit TokenCanceledException(eng::CancellationToken token)
        : _token(std::move(token)) {}
    const eng::CancellationToken& Token() const { return _token; }

private:
    eng::CancellationToken _token;
};

} // namespace game
