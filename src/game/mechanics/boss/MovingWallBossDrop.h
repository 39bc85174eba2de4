#pragma once
// MovingWallBossDrop: a wall dropped on the boss. Once dropped (SetHasDrop
// true) it hits the boss in every physics step while one of the boss's
// colliders (a layer of targetLayer) stays in its trigger, so a boss caught
// under it dies within its remaining hits.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class MovingWallBossDrop : public eng::Component {
    ENG_TYPE(MovingWallBossDrop)
public:
    // Designer data
    int targetLayer = 0; // layer mask of the boss's colliders

    // Lifecycle
    void OnTriggerStay(eng::Collider* other) override;

    // Operations
    void SetHasDrop(bool dropped) { _hasDrop = dropped; }

private:
    bool _hasDrop = false;
};

} // namespace game
