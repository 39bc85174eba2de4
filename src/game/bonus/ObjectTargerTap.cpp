/*
 * Projects the followed world point through the main camera on each late update; in a frame
 * without a main camera the marker stays where it was.
 */
#include "game/bonus/ObjectTargerTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void ObjectTargerTap::LateUpdate() {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return; // nothing to project with
    eng::Vector3 at = camera->WorldToScreenPoint(target) + offset;
    // Only the screen x and y count, so a z in the offset has no effect.
    at.z = 0.0f;
    GetTransform()->SetPosition(at);
}

void ObjectTargerTap::Enable(bool value) { GetGameObject()->SetActive(value); }

ENG_REFLECT(ObjectTargerTap, eng::Component) {
    ENG_FIELD(target);
    ENG_METHOD(Enable);
}

} // namespace game
