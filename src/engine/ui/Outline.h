#pragma once
// Outline: four shadow copies at (+x, +y), (+x, -y), (-x, +y), (-x, -y) of
// effectDistance, drawn behind the graphic.

#include "engine/ui/Shadow.h"

namespace eng {

class Outline : public Shadow {
    ENG_TYPE(Outline)
public:
    void ModifyMesh(UiMesh& mesh) const override;
};

} // namespace eng
