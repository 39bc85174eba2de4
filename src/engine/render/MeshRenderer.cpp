/*
 * Finds the mesh through the MeshFilter on the same object, searching again only while no filter
 * is held, and turns the mesh's local box into a world-space one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace eng {

ENG_REFLECT(MeshRenderer, Renderer) {}

const Mesh* MeshRenderer::DrawnMesh() const {
    if (!_filter) _filter = GetComponent<MeshFilter>();
    return _filter ? _filter->sharedMesh.Get() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = DrawnMesh();
    if (!mesh) return Renderer::GetBounds();
    return mesh->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

} // namespace eng
