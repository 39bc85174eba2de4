#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with its
// materials (material i draws submesh i; extra materials draw the last
// submesh again; no material draws with the default white material).

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace eng {

class Mesh;

class MeshRenderer : public Renderer {
    ENG_TYPE(MeshRenderer)
public:
    Bounds GetBounds() const override;
    // The mesh drawn, or nullptr when the object has no MeshFilter or the filter no mesh.
    const Mesh* DrawnMesh() const;

private:
    mutable Ref<MeshFilter> _filter; // found once: bounds are asked for every frame
};

} // namespace eng
