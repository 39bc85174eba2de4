/*
 * Builds the beam as a list of points by casting a ray and recursing at each mirror, then hands
 * the list to the line renderer. The list is rebuilt on each cast, and charging a target happens
 * during the same walk, so a cast has effects beyond drawing.
 */
#include "game/mechanics/props/LaserLineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/props/OnLaserShootTrigger.h"

namespace game {

namespace {
constexpr float EmptySpaceLength = 10.0f;
} // namespace

void LaserLineRenderer::Update() { LaserCast(); }

std::vector<eng::DataIssue> LaserLineRenderer::CheckData() const {
    if (lineRenderer) return {};
    return {{"lineRenderer", "set it to the line renderer that draws the beam"}};
}

void LaserLineRenderer::LaserCast() {
    // Must come first: lineRenderer is used below without a null test.
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    eng::Transform* t = GetTransform();
    _points.clear();
    _points.push_back(t->GetPosition());
    // The first ray leaves no mirror, so nullptr excludes no collider.
    TryReflect(t->GetPosition(), t->Forward(), maxReflect, nullptr);
    lineRenderer->SetPositions(_points);
}

void LaserLineRenderer::TryReflect(const eng::Vector3& origin, const eng::Vector3& direction, int depth,
                                   const eng::Collider* leaving) {
    const eng::RaycastHit* hit = nullptr;
    // The loop takes the first hit that is not the mirror being left, so it relies on the hits
    // being ordered from nearest to farthest.
    const std::vector<eng::RaycastHit> hits = eng::Physics::RaycastAll(eng::Ray{origin, direction});
    for (const eng::RaycastHit& h : hits)
        if (h.collider != leaving) {
            hit = &h;
            break;
        }
    if (!hit) {
        _points.push_back(origin + EmptySpaceLength * direction);
        return;
    }
    _points.push_back(hit->point);
    if (eng::Physics::LayerInMask(hit->collider->GetLayer(), targetLayer)) {
        // Depth counts rays, this one included: a maxReflect of 1 gives one ray and no reflection.
        // The limit also ends a beam caught between facing mirrors.
        if (depth - 1 <= 0) return; // the last ray ends on this mirror
        // A direction of (1, -1, 0) on a normal of (0, 1, 0) has a dot product of -1 and becomes
        // (1, 1, 0). The length is kept as long as the normal has unit length.
        const eng::Vector3 reflected = direction - 2.0f * glm::dot(direction, hit->normal) * hit->normal;
        // Adds a point one direction length along the new ray; the recursion then adds the point
        // where that ray ends.
        _points.push_back(hit->point + reflected);
        TryReflect(hit->point, reflected, depth - 1, hit->collider);
        return;
    }
    if (auto* target = hit->collider->GetGameObject()->GetComponent<OnLaserShootTrigger>())
        target->LaserShoot();
}

ENG_REFLECT(LaserLineRenderer, eng::Component) {
    ENG_FIELD(lineRenderer);
    ENG_FIELD(maxReflect);
    ENG_FIELD(targetLayer);
}

} // namespace game
