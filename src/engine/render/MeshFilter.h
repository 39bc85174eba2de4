#pragma once
// MeshFilter: which mesh the MeshRenderer on the same object draws (an asset
// held elsewhere: the asset database, the built-in shapes or the code that made it).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/data/Reflection.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
    ENG_TYPE(MeshFilter)
public:
    // The mesh, possibly shared with other filters.
    Ref<Mesh> sharedMesh;
};

} // namespace eng
