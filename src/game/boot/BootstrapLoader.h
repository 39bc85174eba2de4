#pragma once
// BootstrapLoader: the start-up sequence of the first scene. It preloads the
// level scene with its activation held back, waits the logo time, starts the
// consent flow and, when the flow has finished, shows the level scene behind
// the fader. Nothing here waits for the project services.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class BootstrapLoader : public eng::Component {
    ENG_TYPE(BootstrapLoader)
public:
    // The scene preloaded during the logo time and shown after the consent flow.
    std::string loadOnAwakeScene = "Game";
    // Seconds of game time the logo stays before the consent flow starts.
    float waitLoadTimeOnAwake = 3.0f;

    void Awake() override;
    void Start() override;

private:
    eng::Routine StartRoutine();
    static void OnConsentFlowFinished(const eng::Ref<BootstrapLoader>& self);

    bool _startingFlow = false;
    bool _flowEndedInStart = false;
};

} // namespace game
