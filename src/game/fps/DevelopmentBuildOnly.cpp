/*
 * Checks the build kind once, on waking, and deactivates the whole object, not just this
 * component.
 */
#include "game/fps/DevelopmentBuildOnly.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

namespace game {

void DevelopmentBuildOnly::Awake() {
    if (!eng::Application::IsDevelopmentBuild()) GetGameObject()->SetActive(false);
}

ENG_REFLECT(DevelopmentBuildOnly, eng::Component) {}

} // namespace game
