#pragma once
// Texture2D: an RGBA8 image kept on the CPU (rows bottom to top), uploaded by
// the renderer after Apply().

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace eng {

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, std::string name = "Texture2D");
    explicit Texture2D(CpuImage image, std::string name = "Texture2D");

    // Reads a PNG, JPEG, BMP or TGA file; nullptr with an error logged when it cannot.
    static std::unique_ptr<Texture2D> Load(const std::string& path);

    // Pixels (a texture read from a file decodes them again if they were released)
    const CpuImage& Image() const;
    Color GetPixel(int x, int y) const;
    // Out-of-range pixels are ignored. Call Apply() to send the changes to the renderer.
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    void Apply() { Touch(); }
    // Renderer: a texture read from a file lets its pixels go once they are on the GPU.
    void ReleasePixels();

private:
    mutable CpuImage _image;
};

} // namespace eng
