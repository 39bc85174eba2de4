#pragma once
// RigidbodyObstacle: a body the hand pushes when it lets go: an impulse and
// a torque impulse on the body's rigid body, the hand goes home and the
// trigger completes (it leaves play).

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/level/MechTrigger.h"

namespace eng {
class Rigidbody;
}

namespace game {

class RigidbodyObstacle : public MechTrigger {
    ENG_TYPE(RigidbodyObstacle)
public:
    // Designer data
    eng::Vector3 forceDirection{0, 0, 0};    // impulse
    eng::Vector3 rotationDirection{0, 0, 0}; // torque impulse

    // Lifecycle
    void Start() override;
    // Beyond the trigger's checks: its object has the body to push.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Pushes the body, sends the hand home and completes the trigger.
    void AddForce();

private:
    eng::Ref<eng::Rigidbody> _rb;
};

} // namespace game
