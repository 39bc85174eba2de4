/*
 * Writes a small asset folder to disk and loads it through the asset database by relative path.
 * The material pulls in its texture by the same route, so both must end up as one object. The
 * texture's pixels can be released and fetched again from the file until they are changed in
 * memory. Broken files come last, so that the error count can first be shown to be zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, because opening a stream does not create them and the write
// would silently do nothing.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
} // namespace

TEST(RenderAssets, MaterialsTexturesAndMeshesLoadByPath) {
    fs::path root = fs::path(::testing::TempDir()) / "render_assets";
    // The folder name is fixed, so leftovers from an earlier run have to go before the files are
    // written.
    fs::remove_all(root);
    CpuImage pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba = {10, 20, 30, 255};
    fs::create_directories(root / "textures");
    ASSERT_TRUE(ImageFile::WritePng((root / "textures/dot.png").string(), pixel));
    Write(
        root / "materials/red.json",
        R"({"shader": "Standard", "properties": {"_Color": [1, 0, 0, 1], "_MainTex": {"asset": "textures/dot.png"}}})");
    Write(root / "materials/broken.json", R"({"shader": "NoSuchShader"})");
    // A .primitive file holds just the name of a built-in shape. "Blob" in the next one is no such
    // shape and must fail to load.
    Write(root / "meshes/Cube.primitive", "Cube\n");
    Write(root / "meshes/Blob.primitive", "Blob\n");
    Write(root / "meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");

    test::TestWorld w;
    AssetDatabase& assets = AssetDatabase::Of(w);
    assets.SetRoot(root.string());

    Material* red = assets.Load<Material>("materials/red.json");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetColor("_Color"), Color::Red());
    auto* tex = dynamic_cast<Texture2D*>(red->GetTexture("_MainTex"));
    ASSERT_NE(tex, nullptr);
    // Pointers are compared, so a second texture with the same pixels would not pass.
    EXPECT_EQ(tex, assets.Load<Texture2D>("textures/dot.png")) << "loaded once";
    // A file's texture keeps its pixels in the file until read, and as they were after an upload.
    const uint64_t version = tex->Version();
    EXPECT_EQ(tex->Image().rgba, (std::vector<uint8_t>{10, 20, 30, 255}));
    // After this the pixel can be had again by reading the file, and GetPixel must do so without
    // being told.
    tex->ReleasePixels();
    EXPECT_EQ(tex->GetPixel(0, 0), Color::FromBytes(10, 20, 30, 255));
    EXPECT_EQ(tex->Version(), version) << "the same pixels need no new upload";
    // Written pixels are no longer the file's: they stay.
    tex->SetPixel(0, 0, Color::Red());
    // Releasing now would lose the red pixel, since the file still holds the old colour. The call
    // must therefore leave the pixels in place.
    tex->ReleasePixels();
    EXPECT_EQ(tex->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(assets.Load<Mesh>("meshes/Cube.primitive")->Vertices().size(),
              Mesh::Primitive(PrimitiveType::Cube)->Vertices().size());
    // One triangle with three different corners needs no shared or doubled vertices.
    EXPECT_EQ(assets.Load<Mesh>("meshes/tri.obj")->Vertices().size(), 3u);
    EXPECT_EQ(w.log.Count(LogLevel::Error), 0);

    EXPECT_EQ(assets.Load<Material>("materials/broken.json"), nullptr);
    EXPECT_EQ(assets.Load<Mesh>("meshes/Blob.primitive"), nullptr);
    // Each failed load returns null and logs one error, so two broken files give exactly two.
    EXPECT_EQ(w.log.Count(LogLevel::Error), 2);
}
