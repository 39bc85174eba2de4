#pragma once
// LineRenderer: a strip through a list of points, facing the camera, with a
// width and a colour that run from start to end along its length. Without a
// material it draws with the unlit, blended "Lines" shader.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
    ENG_TYPE(LineRenderer)
public:
    // Designer fields
    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Points in world space; otherwise in this object's local space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    // Points
    int GetPositionCount() const { return int(positions.size()); }
    // Grows (new points at the origin) or shrinks the list.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (GetPosition gives zero).
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    Bounds GetBounds() const override;
    // The strip as seen from a camera at `cameraPosition` (rebuilt on every call), or nullptr
    // when there are fewer than two points.
    const Mesh* BuildViewMesh(const Vector3& cameraPosition) override;
    // Lines without a material draw unlit and blended ("Lines").
    const Material* DefaultViewMaterial() const override { return DefaultMaterial(); }
    // The shared material lines and particles use when they have none.
    static Material* DefaultMaterial();

private:
    std::vector<Vector3> WorldPoints() const;

    std::unique_ptr<Mesh> _mesh;
};

} // namespace eng
