#pragma once
// FloorTrigger: a floor whose completion gate is set from outside, and that
// destroys every ball (tag "ball") that falls into its trigger volume.

#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class FloorTrigger : public ActionObject {
    ENG_TYPE(FloorTrigger)
public:
    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;

    // Operations
    void SecCanComplite(bool value) { canComplete = value; }
};

} // namespace game
