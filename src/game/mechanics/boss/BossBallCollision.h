#pragma once
// BossBallCollision: a ball (a bowling ball) that hits the boss whenever it
// starts touching one of the boss's bodies (a layer of targetLayer).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class BossBallCollision : public eng::Component {
    ENG_TYPE(BossBallCollision)
public:
    // Designer data
    int targetLayer = 0; // layer mask of the boss's bodies

    // Lifecycle
    void OnCollisionEnter(const eng::Collision& collision) override;
};

} // namespace game
