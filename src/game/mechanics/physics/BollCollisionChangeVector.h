#pragma once
// BollCollisionChangeVector: a bumper volume. A body of a layer in
// targetLayer that enters gets the velocity (target - this object's
// position) x force: the vector is not normalised, so the speed grows with
// the distance. Other layers pass untouched.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {

class BollCollisionChangeVector : public eng::Component {
    ENG_TYPE(BollCollisionChangeVector)
public:
    // Designer data
    float force = 0.0f;
    eng::Ref<eng::Transform> target;
    int targetLayer = 0; // layer mask: bit n for layer n

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
