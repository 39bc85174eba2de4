/*
 * Fixes the depth format at construction, turning an unsupported bit count into 24, and ignores a
 * resize to the current size, so that one leaves the version unchanged.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(std::move(name))
    , _depthBits(depthBits) {
    if (_depthBits != 0 && _depthBits != 16 && _depthBits != 24) {
        Log::Warning("RenderTexture " + GetName() + ": depth buffers have 0, 16 or 24 bits; using 24");
        _depthBits = 24;
    }
    SetSize(width, height);
}

void RenderTexture::Resize(int width, int height) {
    if (width == Width() && height == Height()) return;
    SetSize(width, height);
}

} // namespace eng
