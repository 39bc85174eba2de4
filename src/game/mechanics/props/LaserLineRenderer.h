#pragma once
// LaserLineRenderer: a beam from this object along its forward axis, drawn
// through the engine's line renderer and cast again every frame. Rays reach
// every layer; a hit on a mirror (a layer in targetLayer) reflects the beam
// about the hit normal, up to maxReflect - 1 times, and anything else ends
// it, charging the OnLaserShootTrigger it hits. Nothing hit: the beam runs
// 10 units into empty space. A reflected ray never meets the mirror it
// leaves (colliders are convex, so it could only meet it again at the point
// it starts from, where the beam would stick).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/render/LineRenderer.h"

namespace eng {
class Collider;
}

namespace game {

class LaserLineRenderer : public eng::Component {
    ENG_TYPE(LaserLineRenderer)
public:
    // Designer data
    eng::Ref<eng::LineRenderer> lineRenderer; // draws the beam
    int maxReflect = 10;                      // rays cast per beam, mirrors included
    int targetLayer = 0;                      // layer mask of the mirrors

    // Lifecycle
    void Update() override;
    // The line renderer is set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Casts the beam now and redraws the line.
    void LaserCast();
    // The beam's points from the last cast (world space).
    const std::vector<eng::Vector3>& Points() const { return _points; }

private:
    void TryReflect(const eng::Vector3& origin, const eng::Vector3& direction, int depth,
                    const eng::Collider* leaving);

    std::vector<eng::Vector3> _points;
    eng::DataVerdict _data;
};

} // namespace game
