/*
 * Answers at once with the device identifier as a successful result, without using the token or
 * the time-out.
 */
#include "game/integrations/identity/RegularIdentity.h"

#include "engine/platform/DeviceIdentifier.h"

namespace game::identity {

eng::Task<IdentityResult> RegularIdentity::RequestAsync(eng::CancellationToken, std::chrono::milliseconds) {
    return eng::FromResult(IdentityResult(eng::DeviceIdentifier::ForScope("device"), true, ""));
}

} // namespace game::identity
