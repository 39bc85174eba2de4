/*
 * Caches the base image's material with its stencil test inverted, and rebuilds that copy when the
 * base material compares as different.
 */
#include "game/ui/InvertedMaskImage.h"

namespace game {

eng::UiMaterial InvertedMaskImage::GetMaterialForRendering() const {
    eng::UiMaterial normal = eng::Image::GetMaterialForRendering();
    // The counter also marks an empty cache: a default-constructed material might equal the first
    // one, and the inverted copy would then never be made.
    if (_copies == 0 || !(normal == _normal)) {
        _normal = normal;
        _inverted = normal;
        _inverted.SetInt("_StencilComp", eng::UiMaterial::CompareNotEqual);
        ++_copies;
    }
    return _inverted;
}

ENG_REFLECT(InvertedMaskImage, eng::Image) {}

} // namespace game
