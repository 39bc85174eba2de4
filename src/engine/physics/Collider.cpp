/*
 * Ties a collider's life to the physics simulation: enabling adds it, disabling or destruction
 * removes it, and _state, null while there is nothing to remove, leads back to the simulation.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld_internal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::~Collider() {
    if (_state) _state->sim->RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Of(GetGameObject()->GetWorld())->Sim().AddCollider(this); }

void Collider::OnDisable() {
    if (_state) _state->sim->RemoveCollider(this);
}

void Collider::OnDestroy() {
    // Looks the module up and accepts null, so destruction also works in a world without physics.
    if (auto* physics = GetGameObject()->GetWorld()->GetModule<PhysicsWorld>())
        physics->Sim().ForgetCollider(this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // Once attached, the simulation's answer counts, and no body means static. Before that, the
    // search below goes from this object upward, so the nearest enabled body wins.
    if (_state && _state->attached) return _state->body ? _state->body->rb : nullptr;
    // Not placed yet: the body it will join.
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        for (const auto& c : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

int Collider::GetLayer() const { return GetGameObject()->GetLayer(); }

ENG_REFLECT(Collider, eng::Component) {
    ENG_FIELD(isTrigger);
    ENG_FIELD(friction);
    ENG_FIELD(bounciness);
}

} // namespace eng
