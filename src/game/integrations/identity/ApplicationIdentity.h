#pragma once
// ApplicationIdentity: the application's identity from the platform, asked a
// few times with a pause between attempts, falling back to the device's own
// identifier when every attempt fails. Every log line carries the prefix
// "[ApplicationIdentity]: ".

#include <memory>

#include "engine/event/Event.h"
#include "game/consent/VersionNumber.h"
#include "game/integrations/identity/IApplicationIdentity.h"
#include "game/integrations/identity/Options.h"

namespace game::identity {

class ApplicationIdentity {
public:
    ApplicationIdentity() = delete;

    static inline const VersionNumber Version{3, 0, 0};

    // Providers (replaceable, as in tests)
    // The primary provider: the platform's (PlatformIdentity).
    static IApplicationIdentity& Identity();
    static void SetIdentity(std::shared_ptr<IApplicationIdentity> provider);
    // The fallback provider: the device's identifier (RegularIdentity).
    static IApplicationIdentity& Default();
    static void SetDefault(std::shared_ptr<IApplicationIdentity> provider);

    // Raised with every final result (it starts with one empty handler).
    static eng::Event<const IdentityResult&>& Completed();

    // Requests
    // The identity with the default options (500 ms per attempt, three attempts 100 ms apart).
    static eng::Task<IdentityResult> RequestAsync();
    static eng::Task<IdentityResult> RequestAsync(Options options);

private:
    static eng::Task<IdentityResult> Retrieve(Options options);
};

} // namespace game::identity
