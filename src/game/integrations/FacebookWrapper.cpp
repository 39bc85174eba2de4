/*
 * Brings up the social SDK and reports the app activation. When the SDK is already initialised,
 * Start activates the app directly and no event is logged; otherwise activation and event wait for
 * InitCallback.
 */
#include "game/integrations/FacebookWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SocialSdk.h"

namespace game {

void FacebookWrapper::Start() {
    eng::SocialSdk& sdk = eng::SocialSdk::Get();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        sdk.Init(&FacebookWrapper::InitCallback, &FacebookWrapper::OnHideUnity);
    eng::DontDestroyOnLoad(GetGameObject());
}

void FacebookWrapper::InitCallback() {
    eng::SocialSdk& sdk = eng::SocialSdk::Get();
    // The callback can also arrive after a failed initialisation, so the state is asked again
    // before anything is sent.
    if (!sdk.IsInitialized()) {
        eng::Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    sdk.ActivateApp();
    sdk.LogAppEvent(
        "fb_mobile_activate_app", std::nullopt,
        {{"fb_content_id", "initialized"}, {"fb_description", "initialized app!"}, {"fb_success", "1"}});
}

// Coming back sets the scale to exactly 1, whatever it was before.
void FacebookWrapper::OnHideUnity(bool isGameShown) { eng::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

ENG_REFLECT(FacebookWrapper, eng::Component) {}

} // namespace game
