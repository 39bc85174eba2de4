#pragma once
// BaseMeshEffect: changes the mesh of the graphic on its object after the
// graphic filled it (effects run in component order).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Graphic.h"

namespace eng {

class BaseMeshEffect : public Component {
    ENG_TYPE(BaseMeshEffect)
public:
    virtual void ModifyMesh(UiMesh& mesh) const = 0;
};

} // namespace eng
