#pragma once
// Texture: an image the renderer samples. Texture2D holds its pixels on the
// CPU; RenderTexture is drawn into by a camera. An asset: materials and
// cameras refer to it; its GPU copy follows Version() and goes with it.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture : public Object {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    // Bumped whenever the size or the pixels change.
    uint64_t Version() const { return _version; }

protected:
    explicit Texture(std::string name)
        : Object(std::move(name)) {}
    void SetSize(int width, int height);
    void Touch() { ++_version; }

private:
    int _width = 0;
    int _height = 0;
    uint64_t _version = 1;
};

} // namespace eng
