#pragma once
// Batting: a paddle volume. A body tagged "ball" that enters is stopped; every
// physics step it stays inside, it gets an impulse along the paddle's up
// direction times the force (a force of 0 only stops it).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class Batting : public eng::Component {
    ENG_TYPE(Batting)
public:
    // Designer data
    float _force = 0.0f;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerStay(eng::Collider* other) override;

    // Operations
    void Force(float force) { _force = force; }

    static constexpr const char* BallTag = "ball";

private:
    eng::Ref<eng::Rigidbody> rb; // the last ball that entered
};

} // namespace game
