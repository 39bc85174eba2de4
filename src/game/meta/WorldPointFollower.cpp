/*
 * Projects a world point through the main camera and writes the resulting x and y to an element's
 * position; the late update does this for the component's own element, with worldOffset added to
 * the target's position.
 */
#include "game/meta/WorldPointFollower.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

bool WorldPointFollower::Place(eng::Transform* element, const eng::Vector3& world) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || !element) return false;
    const eng::Vector3 screen = camera->WorldToScreenPoint(world);
    // The projection's z is dropped, so the element stays at z 0.
    element->SetPosition({screen.x, screen.y, 0.0f});
    return true;
}

void WorldPointFollower::LateUpdate() {
    if (target) Place(GetTransform(), target->GetPosition() + worldOffset);
}

std::vector<eng::DataIssue> WorldPointFollower::CheckData() const {
    if (!target) return {{"target", "set it to the object the element stays over"}};
    return {};
}

ENG_REFLECT(WorldPointFollower, eng::Component) {
    ENG_FIELD(target);
    ENG_FIELD(worldOffset);
}

} // namespace game
