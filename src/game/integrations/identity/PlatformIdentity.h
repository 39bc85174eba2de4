#pragma once
// PlatformIdentity: the identity of the current platform. Each request ends
// any earlier one still waiting and asks a fresh platform provider.

#include <memory>

#include "game/integrations/identity/IApplicationIdentity.h"

namespace game::identity {

class PlatformIdentity : public IApplicationIdentity {
public:
    // The provider of the current platform (the phone platform's app-set id).
    static std::shared_ptr<IApplicationIdentity> Create();

    eng::Task<IdentityResult> RequestAsync(eng::CancellationToken token,
                                           std::chrono::milliseconds timeout) override;

private:
    eng::CancellationTokenSource _source;
};

} // namespace game::identity
