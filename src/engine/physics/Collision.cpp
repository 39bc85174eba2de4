/*
 * Finds the object and transform on the other side of a contact.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

GameObject* Collision::GetGameObject() const { return collider ? collider->GetGameObject() : nullptr; }

// The body comes first: for a collider on a child object this is the body's transform, while
// GetGameObject gives the child.
Transform* Collision::GetTransform() const {
    if (rigidbody) return rigidbody->GetTransform();
    return collider ? collider->GetTransform() : nullptr;
}

} // namespace eng
