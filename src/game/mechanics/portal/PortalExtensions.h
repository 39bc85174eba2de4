#pragma once
// PortalExtensions: the mapping from one portal's frame to its partner's.
// A point keeps its place relative to the portal it passes, seen from the
// back of the other one (a half turn about the vertical axis), so what goes
// into one portal comes out of the other. Travellers, hands on a portal trip
// and the portal cameras all pass through here.
//
// A portal shrunk to nothing (scale 0 on any axis) has no inverse frame: it
// is closed, and mapping through it leaves the target where it is.

#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace game {

class PortalExtensions {
public:
    // Mapping a transform
    // Moves target's world position from p1's frame to p2's (nothing when either portal is closed).
    static void MirrorPosition(eng::Transform* target, const eng::Transform* p1, const eng::Transform* p2);
    // Turns target's world rotation from p1's frame to p2's (nothing when either portal is closed).
    static void MirrorRotation(eng::Transform* target, const eng::Transform* p1, const eng::Transform* p2);

    // Mapping values (both portals open)
    static eng::Vector3 MirroredPoint(const eng::Vector3& point, const eng::Transform& p1,
                                      const eng::Transform& p2);
    static eng::Quaternion MirroredRotation(const eng::Quaternion& rotation, const eng::Transform& p1,
                                            const eng::Transform& p2);

    // Whether anything can pass the portal: it has a frame and is not shrunk to nothing.
    static bool IsOpen(const eng::Transform* portal);
    static bool BothOpen(const eng::Transform* p1, const eng::Transform* p2) {
        return IsOpen(p1) && IsOpen(p2);
    }

private:
    // A half turn about the vertical axis: Euler angles (0, 180, 0).
    static const eng::Quaternion _halfTurn;
};

} // namespace game
