#pragma once
// A new object showing a built-in shape: a MeshFilter with the shared mesh and
// a MeshRenderer with the default white material. Named after the shape.

#include "engine/render/Mesh.h"

namespace eng {

class GameObject;
class Transform;

GameObject* CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

} // namespace eng
