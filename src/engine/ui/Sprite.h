#pragma once
// Sprite: a picture for interface images (an asset), a rectangle of a
// CPU-side texture. Image files (PNG, JPEG, BMP, TGA) under the assets folder
// load through the world's asset database, which owns them; scene data
// refers to them as {"asset": "textures/coin.png"}. Images hold Ref<Sprite>.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"

namespace eng {

class Sprite : public Object {
    ENG_TYPE(Sprite)
public:
    Sprite(std::string name, std::shared_ptr<const CpuImage> texture, Rect rect);

    // Loading
    // The sprite of an image file under the assets folder (current world), or nullptr (error logged).
    static Sprite* Load(const std::string& assetPath);
    // A sprite over a rectangle (pixels) of a texture made by code; kept for the whole run.
    static Sprite* Create(std::shared_ptr<const CpuImage> texture, Rect rect, std::string name = {});

    // Reading
    // The texture with its pixels (an image file's are decoded again if they were let go).
    const std::shared_ptr<const CpuImage>& Texture() const;
    // The texture as the renderer takes it: an image file's pixels may be only in the file.
    const std::shared_ptr<const CpuImage>& DrawnTexture() const { return _texture; }
    // Rectangle of the texture in pixels.
    Rect GetRect() const { return _rect; }
    Vector2 Size() const { return {_rect.width, _rect.height}; }
    Vector2 UvMin() const;
    Vector2 UvMax() const;

private:
    std::shared_ptr<const CpuImage> _texture;
    Rect _rect;
};

} // namespace eng
