#pragma once
// WorldPointFollower: keeps an interface element (under a screen-space
// canvas) over a point of the 3D world, as the main camera sees it: a pad's
// price label over its pad. Place does the same for other components.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Transform;
}

namespace game {

class WorldPointFollower : public eng::Component {
    ENG_TYPE(WorldPointFollower)
public:
    // Puts `element` at the main camera's screen point of `world`; false (element left where it was)
    // without a main camera.
    static bool Place(eng::Transform* element, const eng::Vector3& world);

    // Designer data
    eng::Ref<eng::Transform> target;
    eng::Vector3 worldOffset{0, 0, 0};

    void LateUpdate() override;
    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
