// Loaders that let scene data reference renderer assets by path:
// {"asset": "materials/red.json"}, {"asset": "textures/wood.png"}, {"asset": "meshes/pipe.obj"}.
// A "<name>.primitive" file holds the name of a built-in shape ("Cube", "Sphere", "Capsule",
// "Cylinder", "Plane", "Quad"), so scenes can use the shapes like any other mesh.

#include <cctype>
#include <optional>

#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

std::unique_ptr<Object> LoadMaterial(const std::string& path, const std::string& text, AssetDatabase& assets,
                                     std::vector<LoadError>& errors) {
    std::string error;
    auto m = Material::Parse(
        text, path,
        [&](const std::string& texturePath) -> Texture* { return assets.Load<Texture2D>(texturePath); },
        &error);
    if (!m) errors.push_back({path, "", "", error});
    return m;
}

std::unique_ptr<Object> LoadTexture(const std::string& path, const std::string& bytes, AssetDatabase&,
                                    std::vector<LoadError>& errors) {
    CpuImage image;
    std::string error;
    if (!ImageFile::Decode(bytes, path, image, &error)) {
        errors.push_back({path, "", "", error});
        return nullptr;
    }
    // Checked now; the pixels come back from the file when the texture is first drawn.
    image.file = std::make_shared<const std::string>(bytes);
    auto texture = std::make_unique<Texture2D>(std::move(image), path);
    texture->ReleasePixels();
    return texture;
}

std::optional<PrimitiveType> PrimitiveNamed(std::string name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"Sphere", PrimitiveType::Sphere},     {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Cube", PrimitiveType::Cube},
        {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad}};
    for (const auto& [n, type] : names)
        if (name == n) return type;
    return std::nullopt;
}

std::unique_ptr<Object> LoadMesh(const std::string& path, const std::string& text, AssetDatabase&,
                                 std::vector<LoadError>& errors) {
    if (path.ends_with(".primitive")) {
        auto type = PrimitiveNamed(text);
        if (!type) {
            errors.push_back({path, "", "",
                              "names no built-in shape; use Cube, Sphere, Capsule, Cylinder, Plane or Quad"});
            return nullptr;
        }
        return Mesh::CreatePrimitive(*type);
    }
    std::string error;
    auto mesh = Mesh::ParseObj(text, path, &error);
    if (!mesh) errors.push_back({path, "", "", error});
    return mesh;
}

const bool registered = [] {
    AssetDatabase::RegisterLoader<Material>(LoadMaterial);
    AssetDatabase::RegisterLoader<Texture2D>(LoadTexture);
    AssetDatabase::RegisterLoader<Mesh>(LoadMesh);
    return true;
}();

} // namespace
} // namespace eng
