#include "game/integrations/identity/AndroidIdentity.h"

#include <stdexcept>

#include <fmt/format.h>

#include "game/consent/async/Tasks.h"
#include "game/integrations/identity/IdentityText.h"
#include "game/integrations/identity/Options.h"

namespace game::identity {

namespace {
IdentityResult Failure(std::string message) { return IdentityResult("", false, std::move(message)); }
std::exception_ptr Error(std::string message) { return std::make_exception_ptr(std::runtime_error(message)); }
} // namespace

AndroidIdentity::AndroidIdentity() {
    try {
        std::string activity = eng::AppIdProvider::CurrentActivity();
        auto* provider = eng::SdkStandIns::Current().Find<eng::AppIdProvider>(eng::AppIdProvider::ClassName);
        if (!provider)
            throw std::runtime_error("Class not found: " + std::string(eng::AppIdProvider::ClassName));
        _activity = std::move(activity);
        _provider = provider;
    } catch (...) {
        // Both stay empty: every request then fails with the "Failed to initialize" message.
    }
}

eng::Task<IdentityResult> AndroidIdentity::RequestAsync(eng::CancellationToken token,
                                                        std::chrono::milliseconds timeout) {
    // Not set up: the platform's objects could not be had at construction.
    if (_activity.empty() || !_provider)
        co_return Failure(fmt::format("Failed to initialize [{0}] - [{1}]: [{2}], [{3}]: [{4}]]",
                                      "AndroidIdentity", "_activity", _activity, "_provider",
                                      _provider ? eng::AppIdProvider::ClassName : ""));
    // One request at a time.
    if (_callback) co_return Failure("[RequestAsync] is already running");

    eng::CancellationTokenSource linked = eng::CancellationTokenSource::CreateLinkedTokenSource({token});
    if (timeout != Options::InfiniteTimeout) linked.CancelAfter(float(timeout.count()) / 1000.0f);
    // Only the first answer counts; its continuation runs on the main thread.
    eng::TaskCompletionSource<std::string> completion;
    _callback = std::make_shared<AppSetIdCallback>(
        [completion](const std::string& id) mutable {
            if (IsValid(id))
                completion.TrySetResult(id);
            else
                completion.TrySetException(Error("Invalid identity [" + id + "] received"));
        },
        [completion](const std::string& error) mutable {
            completion.TrySetException(Error(IsBlank(error) ? "Unknown error" : error));
        });
    // However the request ends (also when its world ends first), the completion is closed, so an answer
    // that comes later is dropped with it.
    struct CloseCompletion {
        eng::TaskCompletionSource<std::string>& completion;
        ~CloseCompletion() {
            completion.TrySetCanceled();
            (void)completion.GetTask().Error(); // an error that lost the race to the time-out is not news
        }
    } closeCompletion{completion};

    std::optional<IdentityResult> result;
    try {
        _provider->GetAppId(_activity, _callback);
    } catch (const std::exception& e) {
        result = Failure(std::string("Java invocation failed: ") + e.what());
    }
    if (!result) {
        try {
            std::string id = co_await Tasks::WithCancellation(completion.GetTask(), linked.Token());
            result = IsValid(id) ? IdentityResult(id, true, "") : Failure("[" + id + "] is invalid");
        } catch (const eng::OperationCanceledException&) {
            const bool timedOut = linked.IsCancellationRequested() && !token.IsCancellationRequested();
            result = Failure(timedOut ? fmt::format("Timeout ({0})", TimeSpanText(timeout))
                                      : "Operation cancelled");
        } catch (const std::exception& e) {
            result = Failure(e.what());
        }
    }
    _callback.reset();
    co_return *result;
}

} // namespace game::identity
