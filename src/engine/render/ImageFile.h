#pragma once
// Reading and writing image files (stb_image / stb_image_write).

#include <string>

#include "engine/render/UiDrawList.h"

namespace eng {

class ImageFile {
public:
    // Reads a PNG, JPEG, BMP or TGA file into RGBA8 rows bottom to top. Fills `error` on failure.
    static bool Read(const std::string& path, CpuImage& out, std::string* error = nullptr);
    // The same from a file's bytes; `source` names it in errors.
    static bool Decode(const std::string& bytes, const std::string& source, CpuImage& out,
                       std::string* error = nullptr);
    // An image read from a file (CpuImage::file) frees its pixels, to decode them again when needed.
    static void ReleasePixels(CpuImage& image);
    // Decodes the file of an image whose pixels were released; the image keeps its size and version.
    // Does nothing to other images.
    static void RestorePixels(CpuImage& image);
    // Writes RGBA8 rows bottom to top as a PNG. Fills `error` on failure.
    static bool WritePng(const std::string& path, const CpuImage& image, std::string* error = nullptr);
};

} // namespace eng
