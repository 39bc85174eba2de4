#pragma once
// Sprite: a picture for interface images (an asset), a rectangle of a
// CPU-side texture. Files are PNG/JPEG/TGA/BMP under the asset root (default
// "assets"), read with stb_image; each path is loaded once. Sprites live for
// the whole run (the cache owns them); images hold Ref<Sprite>.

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
    // The sprite of an image file under the asset root, or nullptr (error logged).
    static Sprite* Load(const std::string& assetPath);
    // A sprite over a rectangle (pixels) of a texture made by code; kept until ClearCache.
    static Sprite* Create(std::shared_ptr<const CpuImage> texture, Rect rect, std::string name = {});
    // Where Load looks for files.
    static void SetAssetRoot(std::string directory);
    static const std::string& AssetRoot();
    // Forgets every sprite (tests); their Refs read empty afterwards.
    static void ClearCache();

    // Reading
    const std::shared_ptr<const CpuImage>& Texture() const { return _texture; }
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
