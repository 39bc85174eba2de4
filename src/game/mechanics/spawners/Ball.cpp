/*
 * The pool callbacks switch the body's isKinematic flag and do nothing when no body is set.
 */
#include "game/mechanics/spawners/Ball.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void Ball::OnSpawned() {
    if (rb) rb->isKinematic = false;
}

void Ball::OnDespawned() {
    if (rb) rb->isKinematic = true;
}

ENG_REFLECT(Ball, eng::Component) { ENG_FIELD(rb); }

} // namespace game
