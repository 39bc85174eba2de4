#pragma once
// InvertedMaskImage: an image drawn only where the mask around it is not
// (stencil compare "not equal"). Its drawing material is the image's normal
// one with "_StencilComp" 6; the copy is made once and reused, and made
// again only when the normal material changes.

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMaterial.h"

namespace game {

class InvertedMaskImage : public eng::Image {
    ENG_TYPE(InvertedMaskImage)
public:
    eng::UiMaterial GetMaterialForRendering() const override;

    // How many times the inverted material was made (once per change of the normal one).
    int MaterialCopies() const { return _copies; }

private:
    mutable eng::UiMaterial _normal;
    mutable eng::UiMaterial _inverted;
    mutable int _copies = 0;
};

} // namespace game
