/*
 * Asks a primary provider for an identity a limited number of times and turns to a fallback
 * provider once those attempts are used up. RequestAsync wraps Retrieve and raises Completed with
 * its result, so listeners hear of fallback results as well as primary ones. Both providers live
 * in one static pair that the setters change, and a running request keeps the pair it started
 * with.
 */
#include "game/integrations/identity/ApplicationIdentity.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/LoadHooks.h"
#include "engine/core/World.h"
#include "engine/routine/Waits.h"
#include "game/integrations/identity/IdentityText.h"
#include "game/integrations/identity/PlatformIdentity.h"
#include "game/integrations/identity/RegularIdentity.h"

namespace game::identity {

namespace {
struct Providers {
    std::shared_ptr<IApplicationIdentity> identity = std::make_shared<PlatformIdentity>();
    std::shared_ptr<IApplicationIdentity> fallback = std::make_shared<RegularIdentity>();
};
// The pair is built on first use, so it does not depend on the order in which static objects are
// initialised.
Providers& P() {
    static Providers p;
    return p;
}

// Initialising this constant is what registers the hook; its value is not read.
[[maybe_unused]] const bool versionHook =
    eng::LoadHooks::Register(eng::LoadPhase::AfterFirstScene, [](eng::World&) {
        LogIdentity(fmt::format("v.{0}", ApplicationIdentity::Version.ToString()));
    });

double Now() { return eng::World::Current()->GetClock().realtimeSinceStartup; }
} // namespace

IApplicationIdentity& ApplicationIdentity::Identity() { return *P().identity; }
void ApplicationIdentity::SetIdentity(std::shared_ptr<IApplicationIdentity> provider) {
    P().identity = std::move(provider);
}
IApplicationIdentity& ApplicationIdentity::Default() { return *P().fallback; }
void ApplicationIdentity::SetDefault(std::shared_ptr<IApplicationIdentity> provider) {
    P().fallback = std::move(provider);
}

eng::Event<const IdentityResult&>& ApplicationIdentity::Completed() {
    static eng::Event<const IdentityResult&> completed = [] {
        eng::Event<const IdentityResult&> e;
        e.Subscribe([](const IdentityResult&) {});
        return e;
    }();
    return completed;
}

eng::Task<IdentityResult> ApplicationIdentity::RequestAsync() { return RequestAsync(Options()); }

eng::Task<IdentityResult> ApplicationIdentity::RequestAsync(Options options) {
    IdentityResult result = co_await Retrieve(std::move(options));
    Completed().Raise(result);
    co_return result;
}

eng::Task<IdentityResult> ApplicationIdentity::Retrieve(Options options) {
    const int attempts = std::max(options.RetryAttempts, 1);
    // Taken once before the loop, so the logged time includes failed attempts and the pauses
    // between them.
    const double started = Now();
    // Held for the whole request, should a provider be replaced meanwhile.
    std::shared_ptr<IApplicationIdentity> identity = P().identity, fallback = P().fallback;
    for (int i = 0; i < attempts; ++i) {
        IdentityResult result = co_await identity->RequestAsync(options.Token, options.Timeout);
        if (result.IsSuccess()) {
            LogIdentity(result.Result());
            auto elapsed = std::chrono::milliseconds(static_cast<long long>((Now() - started) * 1000.0));
            LogIdentity(fmt::format("Time to retrieve identity: {0}", TimeSpanText(elapsed)));
            co_return result;
        }
        LogIdentity("(" + std::to_string(i + 1) + ") " + result.Message().value_or(""));
        // No pause follows the last attempt. With the defaults and three time-outs, the fallback
        // is reached after about 3 * 500 + 2 * 100 = 1700 ms.
        if (i < attempts - 1)
            co_await eng::WaitForSecondsRealtime(float(options.RetryInterval.count()) / 1000.0f);
    }
    LogIdentity(fmt::format("Failed to request application identity after {0} attempts. ", attempts) + "[" +
                "RegularIdentity" + "] was requested as fallback");
    // The fallback is asked once and its result goes back as it is, success or failure.
    co_return co_await fallback->RequestAsync(options.Token, options.Timeout);
}

} // namespace game::identity
