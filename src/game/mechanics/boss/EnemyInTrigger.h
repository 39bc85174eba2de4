#pragma once
// EnemyInTrigger: raises enemyInTrigger when a collider tagged "Enemy" enters
// its trigger zone and enemyExitTrigger when one leaves.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class EnemyInTrigger : public eng::Component {
    ENG_TYPE(EnemyInTrigger)
public:
    // Designer data
    eng::EventList<> enemyInTrigger;
    eng::EventList<> enemyExitTrigger;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};

} // namespace game
