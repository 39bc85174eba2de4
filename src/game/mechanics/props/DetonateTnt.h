#pragma once
// DetonateTnt: a charge that blows up when told. It shakes the player's
// camera, leaves a copy of its explosion effect behind for 10 s, and is
// destroyed; with isRespawn a fresh copy of it first appears at startPos.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class GameController;

class DetonateTnt : public eng::Component {
    ENG_TYPE(DetonateTnt)
public:
    // Designer data
    eng::Ref<eng::ParticleSystem> explose; // template of the explosion, copied at each blast
    bool isRespawn = false;                // a copy of this charge comes back at startPos
    eng::Ref<eng::Transform> startPos;

    // Lifecycle
    // Finds the level controller among the parents (for the camera shake).
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Blows up: camera shake, explosion copy, respawn when asked, then this object is destroyed.
    void DestructIteration();

private:
    eng::Ref<GameController> _gameController;
};

} // namespace game
