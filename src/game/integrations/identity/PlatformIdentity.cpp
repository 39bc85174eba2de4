/*
 * Runs an identity request through a newly made platform provider and turns the exceptions it
 * raises into failed results. Its one piece of state is the cancellation source of the latest
 * request, through which a new request ends the previous one.
 */
#include "game/integrations/identity/PlatformIdentity.h"

#include <typeinfo>

#include <fmt/format.h>

#include "game/integrations/identity/AndroidIdentity.h"

namespace game::identity {

std::shared_ptr<IApplicationIdentity> PlatformIdentity::Create() {
    return std::make_shared<AndroidIdentity>();
}

eng::Task<IdentityResult> PlatformIdentity::RequestAsync(eng::CancellationToken token,
                                                         std::chrono::milliseconds timeout) {
    // Cancelled before the source is replaced, since afterwards this object could no longer reach
    // the earlier request.
    _source.Cancel();
    _source = eng::CancellationTokenSource::CreateLinkedTokenSource({token});
    // Kept in a local, because a later request replaces _source while this one is suspended.
    eng::CancellationToken linked = _source.Token();
    std::optional<IdentityResult> result;
    try {
        std::shared_ptr<IApplicationIdentity> provider = Create();
        result = co_await provider->RequestAsync(linked, timeout);
    } catch (const eng::OperationCanceledException& e) {
        // A cancelled task raises the plain engine exception; a cancelled wait a kind of its own.
        const bool task = typeid(e) == typeid(eng::OperationCanceledException);
        result = IdentityResult("", false, task ? "TaskCanceledException" : "OperationCanceledException");
    } catch (const std::exception& e) {
        result = IdentityResult("", false, fmt::format("Unexpected exception: {0}", e.what()));
    }
    co_return *result;
}

} // namespace game::identity
