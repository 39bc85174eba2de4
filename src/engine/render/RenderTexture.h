#pragma once
// RenderTexture: a colour image with an optional depth buffer that a camera
// draws into (Camera::targetTexture) and a material may sample.

#include <string>

#include "engine/render/Texture.h"

namespace eng {

class RenderTexture : public Texture {
public:
    // depthBits: 0 (no depth buffer), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24, std::string name = "RenderTexture");

    int DepthBits() const { return _depthBits; }
    // Changes the size (the contents are lost).
    void Resize(int width, int height);

private:
    int _depthBits;
};

} // namespace eng
