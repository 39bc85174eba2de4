#pragma once
// Renderer: what makes an object visible; the base of MeshRenderer and
// LineRenderer. Holds the materials (one per submesh) and remembers whether
// any camera drew it in this or the previous frame.
//
// Materials are assets held elsewhere (the asset database, or whoever made
// them); the renderer refers to them. The copies GetMaterial() makes belong
// to the renderer and live as long as it does.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class Renderer : public Component {
    ENG_TYPE(Renderer)
public:
    // Designer fields
    // Materials, one per submesh, shared with every renderer that holds them.
    std::vector<Ref<Material>> sharedMaterials;
    // Kept for scene data; this renderer draws no shadows.
    bool castShadows = true;

    void OnEnable() override;
    void OnDisable() override;

    // Materials
    // The first material, or nullptr.
    Material* GetSharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made on first use (and again after another
    // material is put on the renderer); changing it changes no other renderer.
    Material* GetMaterial();
    // Puts a material on the renderer (as SetSharedMaterial; GetMaterial copies it when read).
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every material, as GetMaterial does for the first.
    std::vector<Material*> GetMaterials();
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { sharedMaterials = std::move(materials); }

    // Visibility
    // True when a camera drew (or culled in) this renderer in this frame or the previous one.
    bool IsVisible() const;
    // World-space box around what this renderer draws.
    virtual Bounds GetBounds() const;

    // Drawing
    // A world-space mesh built for a camera at `eye` each time it draws (lines, particles); nullptr
    // means the renderer draws its MeshFilter's mesh with its own transform.
    virtual const Mesh* BuildViewMesh(const Vector3& /*eye*/) { return nullptr; }
    // The material a view mesh draws with when the renderer has none.
    virtual const Material* DefaultViewMaterial() const { return Material::Default(); }

protected:
    Renderer() = default;

private:
    friend class RenderModule;
    Material* OwnCopy(size_t slot);

    // Every copy GetMaterial made, kept while the renderer lives (game code may still hold one).
    std::vector<std::unique_ptr<Material>> _ownCopies;
    int64_t _visibleFrame = -1;
    size_t _registryIndex = size_t(-1);
    size_t _watchIndex = size_t(-1); // in a headless module's list of renderers culled each frame
};

} // namespace eng
