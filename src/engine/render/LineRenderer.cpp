/*
 * Turns a list of points into a ribbon that faces the camera. Bounds and mesh both start from
 * WorldPoints, which applies the transform and closes the loop, so they follow the same path. The
 * mesh belongs to the renderer and is refilled for each view, so a pointer from an earlier call
 * shows the newest view.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace eng {

ENG_REFLECT(LineRenderer, Renderer) {
    ENG_FIELD(positions);
    ENG_FIELD(startWidth);
    ENG_FIELD(endWidth);
    ENG_FIELD(startColor);
    ENG_FIELD(endColor);
    ENG_FIELD(useWorldSpace);
    ENG_FIELD(loop);
}

void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(std::max(count, 0)), Vec3::zero); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < int(positions.size())) positions[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(positions.size()) ? positions[size_t(index)] : Vec3::zero;
}

Material* LineRenderer::DefaultMaterial() {
    static Material m("Lines", "Default-Line");
    return &m;
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> pts = positions;
    if (!useWorldSpace)
        for (Vector3& p : pts)
            p = GetTransform()->TransformPoint(p);
    // Three points become four, the last equal to the first; two points stay an open line.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

Bounds LineRenderer::GetBounds() const {
    std::vector<Vector3> pts = WorldPoints();
    if (pts.empty()) return Renderer::GetBounds();
    Bounds b(pts[0], Vec3::zero);
    for (const Vector3& p : pts)
        b.Encapsulate(p);
    // The ribbon turns with the camera, so the widest half width is added on every axis.
    float half = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3(half, half, half);
    return b;
}

const Mesh* LineRenderer::BuildViewMesh(const Vector3& cameraPosition) {
    std::vector<Vector3> pts = WorldPoints();
    if (pts.size() < 2) return nullptr;
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    // When all points coincide the length is zero; dividing by 1 instead keeps t at 0.
    float total = along.back() > 0.0f ? along.back() : 1.0f;

    MeshStreams streams;
    // These names bind by position, so they must follow the member order of MeshStreams.
    auto& [verts, normals, uv, colors, tris] = streams;
    // WorldPoints has already repeated the first point, so a closed loop has at least four entries
    // here.
    const bool closed = loop && pts.size() > 3;
    for (size_t i = 0; i < pts.size(); ++i) {
        // A closed loop's seam uses the directions on both sides of the first point.
        Vector3 prev = i > 0 ? pts[i - 1] : (closed ? pts[pts.size() - 2] : pts[i]);
        Vector3 next = i + 1 < pts.size() ? pts[i + 1] : (closed ? pts[1] : pts[i]);
        Vector3 tangent = Vec3::Normalized(next - prev);
        Vector3 view = Vec3::Normalized(cameraPosition - pts[i]);
        // Perpendicular to both the line and the view direction, so the width spreads across what
        // the camera sees.
        Vector3 side = Vec3::Normalized(glm::cross(tangent, view));
        float t = along[i] / total;
        // With widths 0.1 and 0.3, the middle of the line (t 0.5) is 0.2 wide, giving 0.1 to each
        // side.
        float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, t);
        verts.push_back(pts[i] - side * half);
        verts.push_back(pts[i] + side * half);
        normals.insert(normals.end(), {view, view});
        uv.insert(uv.end(), {Vector2{t, 0}, Vector2{t, 1}});
        colors.insert(colors.end(), {c, c});
        if (i > 0) {
            // Point i owns vertices 2i and 2i + 1. For i = 1, a is 0 and the quad is triangles 0,
            // 1, 3 and 0, 3, 2.
            uint32_t a = uint32_t(2 * (i - 1));
            // Either winding may face the camera; lines draw from both sides.
            tris.insert(tris.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    if (!_mesh) _mesh = std::make_unique<Mesh>("Line");
    _mesh->Assign(std::move(streams));
    return _mesh.get();
}

} // namespace eng
