/*
 * Picks the transform a hit reports: the body's first, then the collider's, null with neither.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Transform* RaycastHit::GetTransform() const {
    if (rigidbody) return rigidbody->GetTransform();
    return collider ? collider->GetTransform() : nullptr;
}

} // namespace eng
