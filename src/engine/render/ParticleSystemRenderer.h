#pragma once
// ParticleSystemRenderer: draws the particles of the ParticleSystem on its
// object as camera-facing squares of each particle's size and colour. Without
// a material it draws unlit and blended, as lines do.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
    ENG_TYPE(ParticleSystemRenderer)
public:
    Bounds GetBounds() const override;
    // One square per live particle, facing a camera at `eye`; nullptr when there is nothing to draw.
    const Mesh* BuildViewMesh(const Vector3& eye) override;
    const Material* DefaultViewMaterial() const override;

private:
    ParticleSystem* System() const;

    std::unique_ptr<Mesh> _mesh;
};

} // namespace eng
