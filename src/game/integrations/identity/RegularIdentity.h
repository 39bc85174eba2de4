#pragma once
// RegularIdentity: the device's own identifier, which is always there (on the
// desktop an id of this game on this machine, see eng::DeviceIdentifier).

#include "game/integrations/identity/IApplicationIdentity.h"

namespace game::identity {

class RegularIdentity : public IApplicationIdentity {
public:
    eng::Task<IdentityResult> RequestAsync(eng::CancellationToken token,
                                           std::chrono::milliseconds timeout) override;
};

} // namespace game::identity
