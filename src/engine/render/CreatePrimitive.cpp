/*
 * Fetches the shape's mesh first, because the new object takes its name, then adds the filter
 * holding that mesh and the renderer holding the material.
 */
#include "engine/render/CreatePrimitive.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

GameObject* CreatePrimitive(PrimitiveType type, Transform* parent) {
    Mesh* mesh = Mesh::Primitive(type);
    GameObject* go = GameObject::Create(mesh->GetName(), parent);
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    return go;
}

} // namespace eng
