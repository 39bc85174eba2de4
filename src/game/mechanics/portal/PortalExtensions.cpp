/*
 * Carries positions and rotations from one portal's frame to the other's. The value functions do
 * the mathematics and expect open portals; the transform functions test both portals first, then
 * read the target's world pose, map it and write it back.
 */
#include "game/mechanics/portal/PortalExtensions.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

const eng::Quaternion PortalExtensions::_halfTurn = eng::Quat::Euler(0.0f, 180.0f, 0.0f);

namespace {
// Below this a scale has no usable inverse.
constexpr float kClosedScale = 1e-6f;
} // namespace

// Absolute values let a negative, mirrored scale count as open. A null portal counts as closed.
bool PortalExtensions::IsOpen(const eng::Transform* portal) {
    if (!portal) return false;
    const eng::Vector3 s = portal->GetLossyScale();
    return std::abs(s.x) > kClosedScale && std::abs(s.y) > kClosedScale && std::abs(s.z) > kClosedScale;
}

eng::Vector3 PortalExtensions::MirroredPoint(const eng::Vector3& point, const eng::Transform& p1,
                                             const eng::Transform& p2) {
    // Read right to left: into p1's local space, half turn, out through p2. With unrotated,
    // unscaled portals at (0,0,0) and (10,0,0), the point (1,2,3) turns to (-1,2,-3) and lands at
    // (9,2,-3).
    return p2.TransformPoint(_halfTurn * p1.InverseTransformPoint(point));
}

eng::Quaternion PortalExtensions::MirroredRotation(const eng::Quaternion& rotation, const eng::Transform& p1,
                                                   const eng::Transform& p2) {
    // The same path for a rotation; the order of the factors matters, as quaternion products do
    // not commute.
    return p2.GetRotation() * _halfTurn * glm::inverse(p1.GetRotation()) * rotation;
}

void PortalExtensions::MirrorPosition(eng::Transform* target, const eng::Transform* p1,
                                      const eng::Transform* p2) {
    if (!target || !BothOpen(p1, p2)) return; // a closed portal lets nothing through
    target->SetPosition(MirroredPoint(target->GetPosition(), *p1, *p2));
}

void PortalExtensions::MirrorRotation(eng::Transform* target, const eng::Transform* p1,
                                      const eng::Transform* p2) {
    if (!target || !BothOpen(p1, p2)) return; // a closed portal lets nothing through
    target->SetRotation(MirroredRotation(target->GetRotation(), *p1, *p2));
}

} // namespace game
