/*
 * Keeps each side at least one pixel and bumps the version.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

void Texture::SetSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    Touch();
}

} // namespace eng
