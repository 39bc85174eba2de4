#pragma once
// ObjectTargerTap: a tap marker of the interface that stays over a world
// position: after every frame it moves to the main camera's screen point of
// `target` plus its offset.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace game {

class ObjectTargerTap : public eng::Component {
    ENG_TYPE(ObjectTargerTap)
public:
    eng::Vector3 target{0.0f, 0.0f, 0.0f}; // world position to follow

    void LateUpdate() override;
    // Shows or hides the marker.
    void Enable(bool value);

private:
    eng::Vector3 offset{0.0f, 0.0f, 0.0f};
};

} // namespace game
