/*
 * Makes sprites from two sources: image files, through a loader registered with the asset database
 * at static initialisation, and textures built in code, which Create keeps in a list of its own. A
 * loaded image carries its file bytes in place of pixels until Texture asks for them. The UV
 * methods turn the pixel rectangle into fractions of the texture.
 */
#include "engine/ui/Sprite.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageFile.h"

namespace eng {

ENG_REFLECT(Sprite, eng::Object) {}

namespace {

// Image files asked for as sprites become sprites of the whole picture.
const bool kLoaderRegistered = [] {
    AssetDatabase::RegisterLoader<Sprite>([](const std::string& path, const std::string& bytes,
                                             AssetDatabase&,
                                             std::vector<LoadError>& errors) -> std::unique_ptr<Object> {
        auto image = std::make_shared<CpuImage>();
        std::string error;
        // The full decode proves the file readable and gives its size. A failure is reported in
        // errors and yields no sprite.
        if (!ImageFile::Decode(bytes, path, *image, &error)) {
            errors.push_back({path, "", "", error});
            return nullptr;
        }
        // Checked now; the pixels come back from the file when the sprite is first drawn.
        image->file = std::make_shared<const std::string>(bytes);
        ImageFile::ReleasePixels(*image);
        Rect whole{0, 0, float(image->width), float(image->height)};
        return std::make_unique<Sprite>(path, std::move(image), whole);
    });
    return true;
}();

// Holding pointers keeps the sprites handed out by Create at fixed addresses while the vector
// grows.
std::vector<std::unique_ptr<Sprite>>& Created() {
    static std::vector<std::unique_ptr<Sprite>> sprites;
    return sprites;
}

} // namespace

Sprite::Sprite(std::string name, std::shared_ptr<const CpuImage> texture, Rect rect)
    : Object(std::move(name))
    , _texture(std::move(texture))
    , _rect(rect) {}

const std::shared_ptr<const CpuImage>& Sprite::Texture() const {
    // Only the loader sets a file, on an image it made itself.
    if (_texture && _texture->file) ImageFile::RestorePixels(const_cast<CpuImage&>(*_texture));
    return _texture;
}

Sprite* Sprite::Create(std::shared_ptr<const CpuImage> texture, Rect rect, std::string name) {
    Created().push_back(std::make_unique<Sprite>(std::move(name), std::move(texture), rect));
    return Created().back().get();
}

Sprite* Sprite::Load(const std::string& assetPath) {
    World* world = World::Current();
    if (!world) {
        Log::Error("Sprite: cannot load '" + assetPath + "' without a world");
        return nullptr;
    }
    return AssetDatabase::Of(*world).Load<Sprite>(assetPath);
}

// Without a usable texture size the UVs fall back to the full 0 to 1 span, avoiding a division by
// zero. In a texture 256 wide, a rectangle at x = 64 with width 64 runs from u = 0.25 to 0.5.
Vector2 Sprite::UvMin() const {
    if (!_texture || _texture->width <= 0 || _texture->height <= 0) return {0, 0};
    return {_rect.x / float(_texture->width), _rect.y / float(_texture->height)};
}

Vector2 Sprite::UvMax() const {
    if (!_texture || _texture->width <= 0 || _texture->height <= 0) return {1, 1};
    return {_rect.xMax() / float(_texture->width), _rect.yMax() / float(_texture->height)};
}

} // namespace eng
