/*
 * Keeps an RGBA8 image on the CPU, made blank, taken over from a caller or decoded from a file.
 * Pixels of a file image may have been released, so the accessors restore them before touching the
 * buffer. Edits do not bump the version; Apply does that.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace eng {
namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : Texture(std::move(name)) {
    SetSize(width, height);
    // Taken from Width() and Height(), not the arguments, since SetSize raises sizes below 1 and
    // the buffer must match.
    _image.width = Width();
    _image.height = Height();
    _image.rgba.assign(size_t(Width()) * size_t(Height()) * 4, 255);
}

Texture2D::Texture2D(CpuImage image, std::string name)
    : Texture(std::move(name))
    , _image(std::move(image)) {
    if (_image.width <= 0 || _image.height <= 0 ||
        _image.rgba.size() != size_t(_image.width) * size_t(_image.height) * 4) {
        Log::Error("Texture2D " + GetName() +
                   ": the image's pixels do not match its size; using one white pixel");
        _image = CpuImage{1, 1, {255, 255, 255, 255}, {}, 1, nullptr};
    }
    SetSize(_image.width, _image.height);
}

std::unique_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    CpuImage image;
    std::string error;
    if (!ImageFile::Read(path, image, &error)) {
        Log::Error(error);
        return nullptr;
    }
    return std::make_unique<Texture2D>(std::move(image), path);
}

const CpuImage& Texture2D::Image() const {
    ImageFile::RestorePixels(_image);
    return _image;
}

void Texture2D::ReleasePixels() { ImageFile::ReleasePixels(_image); }

Color Texture2D::GetPixel(int x, int y) const {
    ImageFile::RestorePixels(_image);
    // Reads outside the image give the nearest edge pixel, whereas SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, _image.width - 1);
    y = std::clamp(y, 0, _image.height - 1);
    const uint8_t* p = &_image.rgba[(size_t(y) * size_t(_image.width) + size_t(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _image.width || y >= _image.height) return;
    // Restoring must come before the file is dropped, since released pixels can only be decoded
    // again through it.
    ImageFile::RestorePixels(_image);
    _image.file.reset(); // the pixels are no longer the file's: they stay
    uint8_t* p = &_image.rgba[(size_t(y) * size_t(_image.width) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
    for (int y = 0; y < _image.height; ++y)
        for (int x = 0; x < _image.width; ++x)
            SetPixel(x, y, c);
}

} // namespace eng
