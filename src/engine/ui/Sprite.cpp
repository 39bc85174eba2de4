#include "engine/ui/Sprite.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace eng {
namespace {

struct SpriteCache {
    std::string root = "assets";
    std::map<std::string, Sprite*> byPath;
    std::vector<std::unique_ptr<Sprite>> owned;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

// Asset paths stay inside the asset root.
bool IsSafeAssetPath(const std::string& p) {
    if (p.empty() || p[0] == '/') return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

ENG_REFLECT(Sprite, eng::Object) {}

Sprite::Sprite(std::string name, std::shared_ptr<const CpuImage> texture, Rect rect)
    : Object(std::move(name))
    , _texture(std::move(texture))
    , _rect(rect) {}

void Sprite::SetAssetRoot(std::string directory) { Cache().root = std::move(directory); }
const std::string& Sprite::AssetRoot() { return Cache().root; }

void Sprite::ClearCache() {
    Cache().byPath.clear();
    Cache().owned.clear();
}

Sprite* Sprite::Create(std::shared_ptr<const CpuImage> texture, Rect rect, std::string name) {
    auto& owned = Cache().owned;
    owned.push_back(std::make_unique<Sprite>(std::move(name), std::move(texture), rect));
    return owned.back().get();
}

Sprite* Sprite::Load(const std::string& assetPath) {
    auto& cache = Cache();
    if (auto it = cache.byPath.find(assetPath); it != cache.byPath.end()) return it->second;
    if (!IsSafeAssetPath(assetPath)) {
        Log::Error("Sprite: '" + assetPath + "' is not a path under the asset folder");
        return nullptr;
    }
    std::string file = cache.root + "/" + assetPath;
    auto image = std::make_shared<CpuImage>();
    std::string error;
    if (!ImageFile::Read(file, *image, &error)) {
        Log::Error("Sprite: cannot load '" + assetPath + "': " + error);
        return nullptr;
    }
    const float w = float(image->width), h = float(image->height);
    Sprite* sprite = Create(std::move(image), {0, 0, w, h}, assetPath);
    cache.byPath[assetPath] = sprite;
    return sprite;
}

Vector2 Sprite::UvMin() const {
    if (!_texture || _texture->width <= 0 || _texture->height <= 0) return {0, 0};
    return {_rect.x / float(_texture->width), _rect.y / float(_texture->height)};
}

Vector2 Sprite::UvMax() const {
    if (!_texture || _texture->width <= 0 || _texture->height <= 0) return {1, 1};
    return {_rect.xMax() / float(_texture->width), _rect.yMax() / float(_texture->height)};
}

} // namespace eng
