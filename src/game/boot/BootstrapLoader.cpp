#include "game/boot/BootstrapLoader.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/routine/Waits.h"
#include "game/consent/UserConsentManager.h"
#include "game/framework/SceneLoader.h"
#include "game/integrations/ConsentState.h"

namespace game {

void BootstrapLoader::Awake() { eng::Log::Info("BootstrapLoader Awake"); }

void BootstrapLoader::Start() {
    eng::Log::Info("BootstrapLoader Start");
    StartCoroutine(StartRoutine());
}

eng::Routine BootstrapLoader::StartRoutine() {
    eng::Log::Info("BootstrapLoader Start StartCoroutine");
    if (SceneLoader* loader = SceneLoader::instance())
        loader->LoadScene(loadOnAwakeScene, false);
    else
        eng::Log::Error("BootstrapLoader: no SceneLoader in the first scene; add one");
    eng::Log::Info(fmt::format("BootstrapLoader Wait logo {}", waitLoadTimeOnAwake));
    co_await eng::WaitForSeconds(waitLoadTimeOnAwake);

    eng::Log::Info("BootstrapLoader End Wait logo");
    eng::Ref<BootstrapLoader> self(this);
    _startingFlow = true;
    ConsentState::Subscribe();
    UserConsentManager::Instance()->StartFlow(
        [self] {
            // With everything cached the flow can end inside StartFlow: its end then waits for the line
            // below, so the start-up reads in order.
            if (self && self->_startingFlow)
                self->_flowEndedInStart = true;
            else
                OnConsentFlowFinished(self);
        },
        false);
    _startingFlow = false;
    eng::Log::Info("BootstrapLoader Consent StartFlow");
    if (_flowEndedInStart) OnConsentFlowFinished(self);
}

void BootstrapLoader::OnConsentFlowFinished(const eng::Ref<BootstrapLoader>& self) {
    eng::Log::Info("BootstrapLoader Consent EndFlow");
    ConsentState::SetFlowFinished();
    SceneLoader* loader = SceneLoader::instance();
    if (!loader) return;
    // Runs on the bootstrap object, which the activation replaces: the loader starts the fade-out before
    // that. Should the bootstrap be gone already, the loader runs it itself.
    eng::Component* runner = self ? static_cast<eng::Component*>(self.Get()) : loader;
    runner->StartCoroutine(loader->ActivateLastLoadedScene());
}

ENG_REFLECT(BootstrapLoader, eng::Component) {
    ENG_FIELD(loadOnAwakeScene);
    ENG_FIELD(waitLoadTimeOnAwake);
}

} // namespace game
