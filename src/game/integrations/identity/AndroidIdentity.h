#pragma once
// AndroidIdentity: the app-set id from the phone platform's app-id provider,
// asked through a callback proxy that may answer from any thread. One request
// at a time; each attempt waits at most its time-out.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AppIdProvider.h"
#include "game/integrations/identity/IApplicationIdentity.h"

namespace game::identity {

class AndroidIdentity : public IApplicationIdentity {
public:
    // The platform-side callback: forwards onSuccess and onError to its handlers (any thread).
    class AppSetIdCallback : public eng::AppIdProviderCallback {
    public:
        using Handler = std::function<void(const std::string&)>;
        AppSetIdCallback(Handler onSuccess, Handler onError)
            : _onSuccess(std::move(onSuccess))
            , _onError(std::move(onError)) {}
        void onSuccess(const std::string& id) override { _onSuccess(id); }
        void onError(const std::string& error) override { _onError(error); }

    private:
        Handler _onSuccess;
        Handler _onError;
    };

    // Takes the current activity and the provider class; when either cannot be had, both stay empty.
    AndroidIdentity();

    eng::Task<IdentityResult> RequestAsync(eng::CancellationToken token,
                                           std::chrono::milliseconds timeout) override;

private:
    std::string _activity;
    // The world's stand-in of the provider class; it lives as long as the world.
    eng::AppIdProvider* _provider = nullptr;
    std::shared_ptr<AppSetIdCallback> _callback;
};

} // namespace game::identity
