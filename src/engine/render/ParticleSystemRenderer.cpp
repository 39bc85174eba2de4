/*
 * Turns the particles of the sibling ParticleSystem into one mesh of squares facing a given eye
 * point. Each call gathers fresh streams in world space and assigns them to a mesh this renderer
 * owns, so a returned pointer shows the latest eye only.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"

namespace eng {

ENG_REFLECT(ParticleSystemRenderer, Renderer) {}

ParticleSystem* ParticleSystemRenderer::System() const { return GetComponent<ParticleSystem>(); }

const Material* ParticleSystemRenderer::DefaultViewMaterial() const {
    return LineRenderer::DefaultMaterial();
}

Bounds ParticleSystemRenderer::GetBounds() const {
    const ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return Renderer::GetBounds();
    const auto& particles = ps->Particles();
    // Starts as a zero-sized box at the first particle, so the world origin is not drawn into it.
    Bounds b(ps->WorldPosition(particles[0]), Vec3::zero);
    float largest = 0.0f;
    for (const Particle& p : particles) {
        b.Encapsulate(ps->WorldPosition(p));
        largest = std::max(largest, p.size);
    }
    b.extents += Vector3(largest, largest, largest) * 0.5f;
    return b;
}

const Mesh* ParticleSystemRenderer::BuildViewMesh(const Vector3& eye) {
    const ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return nullptr;
    const auto& particles = ps->Particles();
    MeshStreams streams;
    auto& [verts, normals, uv, colors, tris] = streams;
    verts.reserve(particles.size() * 4);
    for (const Particle& p : particles) {
        Vector3 at = ps->WorldPosition(p);
        Vector3 view = Vec3::Normalized(eye - at);
        if (view == Vec3::zero) continue; // the camera sits inside this particle
        Vector3 right = glm::cross(Vec3::up, view);
        // Seen from straight above or below, up and view are parallel and their cross product
        // vanishes, so a fixed axis takes over.
        right = glm::length(right) < 1e-4f ? Vec3::right : glm::normalize(right);
        Vector3 up = glm::cross(view, right);
        float h = p.size * 0.5f;
        // Indices count from the vertices written so far, not from the particle number, because
        // skipped particles add none.
        auto base = uint32_t(verts.size());
        verts.insert(verts.end(), {at - right * h - up * h, at + right * h - up * h, at + right * h + up * h,
                                   at - right * h + up * h});
        normals.insert(normals.end(), {view, view, view, view});
        uv.insert(uv.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}});
        colors.insert(colors.end(), {p.color, p.color, p.color, p.color});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (verts.empty()) return nullptr;
    if (!_mesh) _mesh = std::make_unique<Mesh>("Particles");
    // Assigning raises the mesh version, which makes the renderer upload the new squares.
    _mesh->Assign(std::move(streams));
    return _mesh.get();
}

} // namespace eng
