/*
 * Catches a tagged ball on entry and pushes it on every stay event after that. The body pushed is
 * the one remembered on entry, so without an entry there is nothing to push.
 */
#include "game/mechanics/physics/Batting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

void Batting::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->GetGameObject()->CompareTag(BallTag)) return;
    rb = other->GetAttachedRigidbody();
    // Stopping the ball first keeps its arrival speed out of the launch.
    if (eng::Rigidbody* body = rb.Get()) body->SetVelocity(eng::Vec3::zero);
}

void Batting::OnTriggerStay(eng::Collider* other) {
    if (!other || !other->GetGameObject()->CompareTag(BallTag)) return;
    if (eng::Rigidbody* body = rb.Get())
        body->AddForce(eng::Vec3::Normalized(GetTransform()->Up()) * _force, eng::ForceMode::Impulse);
}

ENG_REFLECT(Batting, eng::Component) {
    ENG_FIELD(_force);
    ENG_METHOD(Force);
}

} // namespace game
